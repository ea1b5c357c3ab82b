// Where each character's glyph lies on the font sheet, glyphs.txt:
//
//   # comments and blank lines are skipped
//   size 9 10                     glyph width and height in pixels
//   at 0 0 !"'(),-./0123456789    glyphs side by side from column 0, row 0,
//   at 0 9 ABCDEFGHIJKLMNOPQRSTUVWXYZ     one glyph width apart
//   at 0 9 abcdefghijklmnopqrstuvwxyz     (the same cells again)
//   at 300 0 {char 32}            a space: an empty part of the sheet
//
// Characters are written as in the scroll text; a space is {char 32}.
// A character that no line names shows the sheet's top-left cell.
#pragma once

#include <cstdint>
#include <string>

#include "tools/mkintro/problems.h"

namespace mkintro {

struct GlyphMap {
    int width = 0, height = 0;  // 0 when the map has no usable size line
    uint16_t offset[256] = {};  // row x 320 + column
    bool named[256] = {};
};

bool parse_glyph_map(const std::string& text, const std::string& file, GlyphMap& map, Problems& problems);

// The map of a glyph table: the codes whose glyph is not the top-left cell,
// and those of `also` (the characters a text uses), in runs of neighbours.
std::string write_glyph_map(const uint16_t offset[256], int width, int height, const bool also[256]);

}  // namespace mkintro
