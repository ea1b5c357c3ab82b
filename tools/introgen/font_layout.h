// Where the scroller's glyphs lie on the intro's font sheet: two rows of
// 9 x 10 cells in the top 19 rows of a 320 x 200 sheet, the second row
// starting on the last row of the first (both rows keep that line blank).
// The sheet's generator draws by this layout; assets/intro/glyphs.txt names
// the same cells for mkintro.
#pragma once

#include <cstdint>

namespace introgen {

constexpr int sheet_width = 320;
constexpr int cell_width = 9;
constexpr int cell_height = 10;
constexpr int row_top[2] = {0, 9};
// Row 0 begins with the small square (FEh) that codes without a glyph show.
constexpr const char* row_characters[2] = {"\xFE!\"'(),-./:;?0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
constexpr int space_column = 300;  // an empty part of the sheet

// Colours of the sheet: the picture's palette gives them their values.
constexpr uint8_t background_colour = 158, face_colour = 44, shadow_colour = 4;

inline int glyph_offset(int row, int index) { return row_top[row] * sheet_width + index * cell_width; }

}  // namespace introgen
