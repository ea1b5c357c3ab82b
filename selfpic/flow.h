// selfpic's start-up and main sequence: the command-line switches, the
// messages, the fades, the wait for a key or for a number of seconds with
// its timer-tick hook, and the exit code.
#pragma once

#include <cstdint>

namespace selfpic {

constexpr uint16_t wait_for_key = 0xFFFF;

struct RunState {
    uint16_t adapter_code = 0xFFFF;  // adapter_none until chosen
    uint8_t banked = 0;              // FFh: the picture goes through 64 KB banks
    uint8_t keep_graphics = 0;       // FFh after /DIS
    uint8_t fade = 0;                // FFh after /FAD
    uint16_t key_ends_wait = 0;      // FFFFh after /KEY
    uint16_t wait_seconds = wait_for_key;  // wait_for_key, or 0 to 99
    uint8_t exit_code = 0;
    uint16_t tick_countdown = 0;     // shared with tick_hook
    uint32_t saved_tick_vector = 0;
    uint8_t fade_palette[768] = {};
};

// The whole program: returns the exit code (or ends through DOS at once
// for /VER and ?).
int selfpic_main();

void parse_switches();
void fade_in();
void fade_out();
void timed_wait();
void tick_hook();

// Messages, written with DOS function 09h.
void print_help();
void print_version();
void print_no_adapter();
void print_inappropriate_card();
void print_damaged_picture();

}  // namespace selfpic
