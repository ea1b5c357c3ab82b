// Everything the shell changes while it runs, in one record. `start_up`
// puts it back to its start values first, so every start of the shell
// begins from the same state, however the last one ended.
#pragma once

#include <cstdint>

#include "shell/catalogue.h"
#include "shell/menu.h"
#include "shell/viewer.h"

namespace shell {

struct ShellState {
    // The DOS screen as the shell found it; given back by `farewell` only.
    uint8_t saved_cursor_column = 0, saved_cursor_row = 0;  // 0-based, as the BIOS keeps them
    uint8_t saved_screen[4000] = {};
    uint8_t saved_palette[768] = {};

    uint8_t cool_font = 0;  // 1 when the quiz chose the alternative font
    uint8_t sound_on = 0;   // 1 when the user asked for sound
    uint8_t running = 0;    // the main loop goes on while it is 1
    uint8_t last_key = ' ';  // the key the main loop acts on; a blank after each key

    Catalogue catalogue = {};
    int16_t current_entry = 1;  // the entry shown in the menu fields
    int16_t loaded_entry = 0;   // the entry whose parameter was read last; 0 for none

    // The text viewer.
    TextLine text_lines[max_lines + 1] = {};  // numbered from 1
    int16_t line_count = 0;                   // N: lines of the text on show
    int16_t last_shown = 0;                   // T: line in the window's last used row
    uint16_t text_colour = 15;                // colour in force; the attribute is its low byte
    char line_buffer[81] = {};                // positions 1 to 80; [0] unused
    int line_buffer_length = 0;

    ClockState clock_state = {};

    uint32_t random_seed = 0;

    // The loader's error code of the last child started (0: it ran).
    uint16_t exec_error = 0;

    // The values sound_setup gathers; the kit may write detected hardware
    // values back into them.
    char driver_file[256] = {};
    uint16_t base_port = 0xFFFF;  // 210h..260h, FFFFh: detect
    uint8_t irq_line = 0xFF;      // 2, 3, 5, 7, 11, 12, FFh: detect
    uint8_t dma_channel = 0xFF;   // 1, 2, 3, 5, FFh: detect
    uint16_t ems_flag = 0;
    uint8_t module_header[158] = {};
    uint16_t channel_count = 0;
};

extern ShellState shell_state;

// Puts `shell_state` back to its start values.
void reset_shell_state();

}  // namespace shell
