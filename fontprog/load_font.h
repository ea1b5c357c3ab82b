#pragma once

#include <cstdint>

namespace fontprog {

extern const uint8_t* const cool_font_glyphs;  // 256 glyphs of 16 rows

// Sets 80 x 25 colour text mode and loads the k00L font into block 0.
void load_cool_font();

}  // namespace fontprog
