// The pieces of a monitor's picture that the VGA's view and the other
// adapters' views share (machine/render.cpp).
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

#include "machine/render.h"

namespace pc {

struct Rgb {
    uint8_t r, g, b;
};

inline void put(uint8_t* p, Rgb c) {
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void size_frame(Frame& f, int w, int h);
Rgb dac_colour(const SharedState& s, uint8_t index);
inline int clamp_value(int v, int lo, int hi, int fallback) { return v < lo || v > hi ? fallback : v; }

// A text screen of the mode's text memory (B000h for mode 07h, else B800h)
// in cells `cell_width` dots wide and as high as the BIOS's character
// height, each glyph from the character generator, colours by attribute
// nibble from `colour`. Blink, cursor, line compare and underline as the
// CRT controller and attribute controller say.
void render_text_cells(const SharedState& s, uint8_t mode, uint64_t time_ns, Frame& f, const Rgb colour[16],
                       int cell_width);

// The 16-colour planar modes: plane p's byte o is vram[o * 4 + p]; bit
// 7 - x % 8 of byte y * pitch + x / 8 of each plane makes the colour number.
void render_planes(const SharedState& s, Frame& f, int width, int height, int pitch, bool double_scan,
                   const Rgb colour[16]);

}  // namespace pc
