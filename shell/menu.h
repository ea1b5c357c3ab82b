// The entry menu: the menu screen, its fields for the entry under the
// cursor, the clock, the help screen and opening an entry by its type.
#pragma once

#include <cstdint>

namespace shell {

struct ClockState {
    uint16_t hours, minutes, seconds, hundredths;  // the time of day last read
    uint16_t last_second;                          // the seconds value last drawn
};

void draw_menu_screen();
void show_entry_info();
void draw_clock();
// Reads the time of day into `clock_state`; true when its seconds differ
// from those last drawn.
bool clock_second_changed();
// The decimal digits of 0 to 99, with a leading "0" below 10.
void two_digits(int number, char out[3]);
void show_help();
void open_entry();

}  // namespace shell
