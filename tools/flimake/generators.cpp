// The list of generators and the text they share.
#include "tools/flimake/generators.h"

#include <cstring>

#include "machine/find_named.h"
#include "machine/rom_font.h"
#include "tools/flimake/draw.h"

namespace flimake {

// Ties each generator's name to the function that draws its frames, and gives text as filled
// blocks, with font_bit choosing the blocks that draw_text paints.
const Generator generators[3] = {
    {"snow", "snow falling on a cottage on a winter night", 4, snow_frames},
    {"pelton", "Pelton, the mascot dog, running through the fields", 4, pelton_frames},
    {"logo", "the gL0MbA! logo turning round in space", 2, logo_frames},
};

const Generator* find_generator(const std::string& name) { return pc::find_named(generators, name); }

// Bit 7 is the leftmost column: character 65, row 2, column 3 tests byte 1042 against 0x10.
// Positions outside the cell read as unlit.
bool font_bit(unsigned char c, int column, int row) {
    if (column < 0 || column > 7 || row < 0 || row > 15) return false;
    return pc::rom_font_8x16[c * 16 + row] & (0x80 >> column);
}

// Unlit pixels are left alone, so the picture shows through between strokes.
void draw_text(Picture& p, const char* text, int x, int y, int scale, uint8_t colour) {
    for (size_t i = 0; text[i]; ++i)
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col)
                if (font_bit(static_cast<unsigned char>(text[i]), col, row))
                    fill_rect(p, x + (int(i) * 8 + col) * scale, y + row * scale, x + (int(i) * 8 + col + 1) * scale,
                              y + (row + 1) * scale, colour);
}

}  // namespace flimake
