#pragma once

#include <cstdint>

namespace fontprog {

extern const uint8_t* const cool_font_glyphs;  // 256 glyphs of 16 rows

// Leaves the screen in 80 x 25 colour text mode with the k00L font in block
// 0: sets the mode only when the screen is in another one, and otherwise
// loads the font into the screen as it stands.
void load_cool_font();

}  // namespace fontprog
