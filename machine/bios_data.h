// The fields of the BIOS data area (segment 0040h) that the machine keeps:
// offsets into it, as the BIOS lays them out. Programs read the area through
// pc::bios_data() (machine/pc.h brings these names), the machine and the
// host through SharedState::bda.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::bda {

constexpr size_t equipment_list = 0x10;     // word
constexpr size_t memory_kb = 0x13;          // word: conventional memory in KB
constexpr size_t shift_flags = 0x17;        // Shift, Ctrl, Alt and the locks
constexpr size_t key_buffer_head = 0x1A;    // word: offset of the next key to read
constexpr size_t key_buffer_tail = 0x1C;    // word: offset where the next key goes
constexpr size_t key_buffer = 0x1E;         // 16 words of key codes, to 3Eh
constexpr size_t key_buffer_stop = 0x3E;
constexpr size_t video_mode = 0x49;
constexpr size_t screen_columns = 0x4A;     // word
constexpr size_t page_bytes = 0x4C;         // word: size of a display page
constexpr size_t cursor_positions = 0x50;   // eight pages of (column, row), 0-based
constexpr size_t cursor_column = 0x50;      // page 0
constexpr size_t cursor_row = 0x51;
constexpr size_t cursor_end_line = 0x60;
constexpr size_t cursor_start_line = 0x61;
constexpr size_t active_page = 0x62;
constexpr size_t timer_ticks = 0x6C;        // double word: ticks since midnight
constexpr size_t timer_midnight = 0x70;     // set when the ticks pass midnight
constexpr size_t break_flag = 0x71;         // bit 7: Ctrl-Break was pressed
constexpr size_t key_buffer_start = 0x80;   // word
constexpr size_t key_buffer_end = 0x82;     // word
constexpr size_t last_row = 0x84;           // rows on screen less one
constexpr size_t char_height = 0x85;        // word: scan lines of a character
constexpr size_t video_options = 0x89;      // VGA options: bits 7 and 4 the scan lines

// The key buffer slot after `slot`: the buffer is a ring of words.
constexpr uint16_t next_key_slot(uint16_t slot) {
    return size_t(slot) + 2 >= key_buffer_stop ? uint16_t(key_buffer) : uint16_t(slot + 2);
}

}  // namespace pc::bda
