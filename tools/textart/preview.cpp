/*
 * Turns cells, pairs of a character byte and an attribute byte, into RGB pixels and writes them
 * out as PNG. Art and font sheets share one path: the font sheet first lays out a text screen of
 * its own, and render_cells then draws it cell by cell as it does any other. Pictures are stored
 * row after row, three bytes a pixel, without padding. The glyph table is indexed by code times
 * glyph height, so the height passed in must be the one the table was made for.
 */
#include "preview.h"

#include <cstdio>

#include "machine/png_write.h"

namespace textart {

namespace {

// Indexed by an attribute's colour number: bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright.
// Entry 6 breaks the pattern with half the green, which makes it brown instead of dark yellow.
constexpr uint8_t text_colours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Does no bounds check: x and y must lie inside p, which render_cells ensures by sizing the
// picture from the cell counts, and colour must be 0 to 15.
void put_pixel(Picture& p, int x, int y, int colour) {
    uint8_t* px = &p.rgb[(size_t(y) * p.width + x) * 3];
    px[0] = text_colours[colour][0];
    px[1] = text_colours[colour][1];
    px[2] = text_colours[colour][2];
}

// One cell at pixel (x0, y0); blink is shown in its visible phase.
void draw_cell(Picture& p, int x0, int y0, uint8_t ch, uint8_t attr, const uint8_t* glyphs, int height) {
    // Bit 7 is the blink bit and is masked out of the background: attribute 9Eh gives foreground
    // 14 on background 1.
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    for (int y = 0; y < height; ++y) {
        uint8_t bits = glyphs[ch * height + y];
        for (int x = 0; x < 9; ++x) {
            // Glyph rows hold eight bits, so column 8 has none of its own. A row of FFh gives nine
            // set pixels in CDh, joining it to the next cell, but eight and a gap in 'A'.
            bool on = x < 8 ? (bits & (0x80 >> x)) != 0 : (ch >= 0xC0 && ch <= 0xDF && (bits & 1));
            put_pixel(p, x0 + x, y0 + y, on ? fg : bg);
        }
    }
}

std::vector<uint8_t> cp437_text(const std::string& utf8) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = utf8[i];
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        // The mask strips the length bits of the lead byte. For ö, bytes C3 B6, extra is 1: C3h &
        // 1Fh = 3, then 3 << 6 | 36h = F6h. There is no check for malformed UTF-8, as only the
        // sample lines come here.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        int byte = cp437_from_unicode(c);
        out.push_back(byte < 0 ? '?' : uint8_t(byte));
        i += extra + 1;
    }
    return out;
}

}  // namespace

Picture render_cells(const std::vector<uint8_t>& cells, int columns, int rows, const uint8_t* glyphs,
                     int glyph_height) {
    Picture p;
    p.width = columns * 9;
    p.height = rows * glyph_height;
    p.rgb.assign(size_t(p.width) * p.height * 3, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // cells must hold columns * rows * 2 bytes; nothing here checks its size.
            size_t k = (size_t(r) * columns + c) * 2;
            draw_cell(p, c * 9, r * glyph_height, cells[k], cells[k + 1], glyphs, glyph_height);
        }
    return p;
}

Picture render_font_sheet(const Font& font) {
    // A 16 x 16 grid with a blank cell between glyphs, then sample lines.
    static const char* samples[] = {
        "gL0MbA! k00L font - Merry Christmas from Pelton!",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789",
        "the quick brown fox jumps over the lazy dog  (){}[]<>",
        "God Jul! Räksmörgås på Åland, ÄÖÅ äöå - ^031 @#$%&*+=?!",
        "╔═══╦═══╗ ┌───┬───┐ ░░▒▒▓▓██ ▀▄▌▐ ☺☻♥♦♣♠ °·∙ φƒ ÇüéÉ ±≥≤÷",
        "╚═══╩═══╝ └───┴───┘ ■ √ⁿ² αßΓπΣσµτΦΘΩδ∞ε∩≡ ⌠⌡≈ ½¼ ¡¿ «»",
    };
    const int grid_rows = 32;  // glyph, blank, glyph, ...
    // The extra one is the blank row between the grid and the samples.
    const int sample_rows = 1 + int(sizeof samples / sizeof samples[0]);
    const int columns = 58, rows = grid_rows + sample_rows;
    std::vector<uint8_t> cells(size_t(columns) * rows * 2);
    for (size_t k = 0; k < cells.size(); k += 2) {
        cells[k] = ' ';
        cells[k + 1] = 0x07;
    }
    for (int code = 0; code < 256; ++code) {
        // Doubling row and column leaves the blank cells: glyph 41h goes to row 8, column 2, at
        // byte (8 * 58 + 2) * 2 = 932.
        size_t k = (size_t((code / 16) * 2) * columns + (code % 16) * 2) * 2;
        cells[k] = uint8_t(code);
        cells[k + 1] = 0x1F;
    }
    for (int s = 0; s < sample_rows - 1; ++s) {
        std::vector<uint8_t> text = cp437_text(samples[s]);
        for (int c = 0; c < int(text.size()) && c < columns; ++c) {
            size_t k = (size_t(grid_rows + 1 + s) * columns + c) * 2;
            cells[k] = text[c];
            cells[k + 1] = s == 0 ? 0x0E : 0x0F;
        }
    }
    return scale_up(render_cells(cells, columns, rows, font.glyphs.data(), 16), 2);
}

Picture scale_up(const Picture& in, int f) {
    Picture p;
    p.width = in.width * f;
    p.height = in.height * f;
    p.rgb.resize(size_t(p.width) * p.height * 3);
    // Each output pixel copies the input pixel at x / f, y / f, so with f = 2 columns 6 and 7 both
    // show input column 3.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int k = 0; k < 3; ++k)
                p.rgb[(size_t(y) * p.width + x) * 3 + k] = in.rgb[(size_t(y / f) * in.width + x / f) * 3 + k];
    return p;
}

bool write_png(const std::string& path, const Picture& picture) {
    pc::PngPicture png;
    png.width = picture.width;
    png.height = picture.height;
    png.pixels = picture.rgb.data();
    // Required by the call but not passed on; callers see only false and word their own message.
    std::string failure;
    return pc::write_png_file(path, png, failure);
}

}  // namespace textart
