// PNG previews of text art and font sheets, drawn as a VGA shows text: 9
// pixels a cell (the ninth repeats the eighth for the line-drawing glyphs
// C0h-DFh), the 16 text colours of the default palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textart.h"

namespace textart {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// glyphs: 256 glyphs of glyph_height rows, bit 7 the leftmost pixel.
Picture render_cells(const std::vector<uint8_t>& cells, int columns, int rows, const uint8_t* glyphs,
                     int glyph_height);
// All 256 glyphs in a 16 x 16 grid and a few lines of sample text, twice the size.
Picture render_font_sheet(const Font& font);
Picture scale_up(const Picture& picture, int factor);
bool write_png(const std::string& path, const Picture& picture);

}  // namespace textart
