#include "tools/introgen/intro_art.h"

#include <cstring>

#include "machine/rom_font.h"
#include "tools/introgen/font_layout.h"

namespace introgen {

namespace {

// The VGA's 8 x 8 glyph of `c`, made bold (each row or-ed with itself
// moved one pixel right) and drawn with its face in rows 1 to 8 of the
// cell and a shadow one pixel down and right, kept inside the cell's
// rows 1 to 8 so that the blank line between the two glyph rows stays.
void draw_glyph(uint8_t* sheet, int left, int top, uint8_t c) {
    uint8_t face[8];
    for (int r = 0; r < 8; ++r) {
        const uint8_t bits = pc::rom_font_8x8[c * 8 + r];
        face[r] = uint8_t(bits | bits >> 1);
    }
    auto set = [&](int r, int x) { return r >= 0 && r < 8 && x >= 0 && x < 8 && (face[r] & (0x80 >> x)); };
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < cell_width; ++x) {
            uint8_t& p = sheet[(top + 1 + r) * sheet_width + left + x];
            if (set(r, x)) p = face_colour;
            else if (set(r - 1, x - 1)) p = shadow_colour;
        }
}

}  // namespace

void draw_font_sheet(picture_file::Picture& sheet, const uint8_t palette[768]) {
    std::memcpy(sheet.palette, palette, sizeof sheet.palette);
    std::memset(sheet.pixels, 0, sizeof sheet.pixels);
    const int strip_rows = row_top[1] + cell_height;  // 19
    std::memset(sheet.pixels, background_colour, size_t(strip_rows * sheet_width));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; row_characters[row][i]; ++i)
            draw_glyph(sheet.pixels, i * cell_width, row_top[row], uint8_t(row_characters[row][i]));
}

}  // namespace introgen
