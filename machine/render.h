// What the monitor shows, as a pure function of the machine's state: the
// picture that the current video mode, the registers, the DAC and the
// video or text memory make at a given moment (blink and cursor phase
// come from the time).
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>
#include <vector>

#include "machine/state.h"

namespace pc {

struct Frame {
    int width = 0, height = 0;  // the mode's own resolution: 720x400 text, 320x200 mode 13h, 640x480 mode 12h
    std::vector<uint8_t> rgb;   // width * height * 3 bytes
};

// 6-bit DAC value to 8 bits, (v << 2) | (v >> 4).
inline uint8_t dac_to_8bit(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

void render_screen(const SharedState& state, uint64_t time_ns, Frame& frame);
// The memory the picture is made from in the current mode (a text memory,
// the VGA's planes, the super VGA's memory, a CGA or Hercules page), for a
// display that draws again only when something changed. `text`: a text
// screen, whose font and blink phase count too.
struct PictureMemory {
    const uint8_t* bytes;
    size_t size;
    bool text;
};
PictureMemory picture_memory(const SharedState& state);
// A number that moves on exactly when the blink and cursor phases change
// what the text screen shows. It stands still in the graphics modes and
// while no cell on screen blinks visibly (the blink bit with blink enabled,
// a glyph with ink, a foreground that differs from the background) and the
// cursor is off, off screen or in its cell's background colour.
uint64_t blink_phase(const SharedState& state, uint64_t time_ns);

// Both write their file whole or not at all; `failure` says why not
// ("cannot write PATH: REASON").
bool write_png(const std::string& path, const Frame& frame, std::string& failure);
bool write_png(const std::string& path, const Frame& frame);

// A text screen as its cells, for a display that draws the characters
// itself (the terminal). Every value is bounded to the screen: a program may
// have written anything into the registers and the BIOS data area.
struct TextView {
    static constexpr int max_columns = 132, max_rows = 60;
    int columns = 0, rows = 0;
    int char_height = 16;           // scan lines a cell, 1..32
    bool blink_enabled = false;     // attribute bit 7 blinks instead of brightening the background
    uint8_t colour[16][3] = {};     // each attribute colour through the palette and the DAC, 8 bits a component
    uint8_t cells[max_rows][max_columns][2] = {};  // character, attribute
    int cursor_column = -1, cursor_row = -1;       // -1: hidden or not on the screen
    int cursor_start = 0, cursor_end = 0;          // its scan lines within the cell
};

// Fills `view` and returns true in a text mode; false in a graphics mode.
bool read_text_view(const SharedState& state, TextView& view);

// The rows of text memory on screen, two bytes a cell (4000 bytes for 80x25).
std::vector<uint8_t> text_dump(const SharedState& state);
bool write_text_dump(const std::string& path, const SharedState& state, std::string& failure);

}  // namespace pc
