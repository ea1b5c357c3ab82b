// The internal commands: ECHO, REM, PAUSE, CLS and EXIT.
#include <cstdint>
#include <cstring>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/pc.h"

namespace command {

namespace {

void echo(const char* arguments) {
    // One separator after ECHO is dropped; the rest is written as it
    // stands, leading blanks and all, so batch files can indent. "ECHO."
    // writes an empty line.
    const char* text = *arguments == '\0' ? arguments : arguments + 1;
    const char* first = skip_blanks(text);
    if (*arguments == '.') {
        pc::std_out(text);
        pc::std_out("\n");
        return;
    }
    if (*first == '\0') {
        pc::std_out(processor.echo_on ? "ECHO is on\n" : "ECHO is off\n");
        return;
    }
    // ON and OFF, with blanks around them allowed.
    size_t length = strlen(first);
    while (length > 0 && is_blank(first[length - 1])) --length;
    if (length == 2 && upper(first[0]) == 'O' && upper(first[1]) == 'N') {
        processor.echo_on = true;
        return;
    }
    if (length == 3 && upper(first[0]) == 'O' && upper(first[1]) == 'F' && upper(first[2]) == 'F') {
        processor.echo_on = false;
        return;
    }
    pc::std_out(text);
    pc::std_out("\n");
}

void pause() {
    pc::std_out("Press any key to continue . . .");
    // An extended key comes as 0 and then its scan code: take both.
    if (pc::con_readkey() == 0) pc::con_readkey();
    pc::std_out("\n");
}

// As DOS does it: the BIOS clears the whole screen to light grey on black
// and the cursor goes home.
void cls() {
    uint8_t last_row = pc::bios_data()[pc::bda::last_row];  // rows on screen less one
    if (last_row == 0) last_row = 24;
    pc::Registers in, out;
    in.ax = 0x0600;
    in.bx = 0x0700;
    in.cx = 0;
    in.dx = pc::word(last_row, uint8_t(pc::video_columns() - 1));
    pc::call_interrupt(0x10, in, out);
    pc::video_set_cursor(0, 0);
}

}  // namespace

bool run_internal(const char* word, const char* arguments) {
    if (same_text(word, "ECHO")) {
        echo(arguments);
    } else if (same_text(word, "REM")) {
        // A remark: nothing to do.
    } else if (same_text(word, "PAUSE")) {
        pause();
    } else if (same_text(word, "CLS")) {
        cls();
    } else if (same_text(word, "EXIT")) {
        processor.exit_requested = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace command
