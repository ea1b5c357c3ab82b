// The running clock of the menu panel.
#include "machine/pc.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell {

namespace {
void read_time() {
    pc::DosTime t = pc::dos_get_time();
    shell_state.clock_state.hours = t.hour;
    shell_state.clock_state.minutes = t.minute;
    shell_state.clock_state.seconds = t.second;
    shell_state.clock_state.hundredths = t.hundredths;
}
}  // namespace

// Keeps the last two decimal digits, with a leading zero: 7 gives "07" and 123 gives "23". The
// number must not be negative, and out needs room for the closing zero.
void two_digits(int number, char out[3]) {
    out[0] = char('0' + number / 10 % 10);
    out[1] = char('0' + number % 10);
    out[2] = 0;
}

// Reads the time afresh but leaves last_second alone, so the answer stays true until draw_clock
// stores the second it drew. Only seconds are compared, so a gap of exactly one minute counts as
// no change.
bool clock_second_changed() {
    read_time();
    return shell_state.clock_state.seconds != shell_state.clock_state.last_second;
}

void draw_clock() {
    read_time();
    shell_state.clock_state.last_second = shell_state.clock_state.seconds;
    char digits[3];
    pc::con_text_attr(15);
    pc::con_gotoxy(52, 23);
    two_digits(shell_state.clock_state.hours, digits);
    pc::con_write(digits);
    pc::con_write(':');
    two_digits(shell_state.clock_state.minutes, digits);
    pc::con_write(digits);
    pc::con_write(':');
    two_digits(shell_state.clock_state.seconds, digits);
    pc::con_write(digits);
    // Text the viewer writes next goes on in its own colour.
    pc::con_text_attr(uint8_t(shell_state.text_colour));
}

}  // namespace shell
