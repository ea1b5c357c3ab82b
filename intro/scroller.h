// The one-line scroller: a strip of text moving from right to left across
// the top of the picture, driven by a scroll text of characters and command
// bytes, and the colour cycling that the text switches on and off. The
// frame loop calls scroll_step, cycle_colours and present_frame once a
// frame, in that order.
#pragma once

#include <cstdint>

#include "intro/intro_data.h"

namespace intro {

constexpr int scroll_buffer_size = 18500;
constexpr int range_stack_size = 20;
constexpr uint16_t no_position = 0xFFFF;  // text position before the first byte
constexpr uint16_t empty_stack = 0xFFFF;  // range count of an empty stack

// Command bytes of the scroll text.
enum CommandByte : uint8_t {
    command_restart = 0xE7, command_faster = 0xF2, command_slower = 0xF3, command_push_range = 0xFA,
    command_pop_restore = 0xFB, command_pop = 0xFC, command_copy_colours = 0xFD,
};

// A colour-cycling range: colours first_colour to first_colour + length/3 - 1.
struct Range {
    uint16_t first_colour;
    uint16_t first_byte;  // offset in the live palette
    uint16_t end_byte;
    uint16_t length;      // bytes
    uint16_t delay;       // frames between rotations, 0: every frame
    uint16_t countdown;
};

struct Scroller {
    uint8_t scroll_buffer[scroll_buffer_size];
    uint8_t pixel_counter;
    uint16_t text_position;
    uint16_t scroll_speed;
    uint8_t live_palette[palette_size];
    Range range_stack[range_stack_size];
    uint16_t range_count;  // index of the top entry; empty_stack when none
};


// The scroller as it starts: text from its first byte, the initial speed,
// no ranges, the live palette a copy of the picture palette, the strip
// empty and a glyph due at once.
void reset_scroller();
void scroll_step();
void cycle_colours();
void present_frame();

// Bytes of the scroll buffer that the strip uses: (320 + width) x rows.
int strip_row_length();
int strip_rows();

}  // namespace intro
