// The monitor picture made from a hand-filled machine state: text cells
// (ninth column, blink, cursor, palette path), mode 13h addressing, planar
// pixels, the text dump and PNG files.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "machine/render.h"
#include "machine/rom_font.h"
#include "machine/timebase.h"

namespace pc {
namespace {

// The machine time at which the 70 Hz frame n begins.
uint64_t frame_start(uint64_t n) { return vga_time_of_dot(n * vga_dots_per_line * vga_lines_400); }

// Builds just enough machine state for the renderer to draw from, with no program running. The
// constructor sets up a plain screen of blanks, and a test then changes the few registers or cells
// it is about.
struct Screen {
    std::unique_ptr<SharedState> s{new SharedState{}};

    explicit Screen(uint8_t mode = 3) {
        SharedState& st = *s;
        st.bda[pc::bda::video_mode] = mode;
        st.bda[pc::bda::screen_columns] = mode == 0x13 ? 40 : 80;
        st.bda[pc::bda::last_row] = 24;
        st.bda[pc::bda::char_height] = 16;
        // The palette registers' usual values: colours 0 to 7 go to DAC entries 0 to 7 except 6,
        // which goes to 14h, and colours 8 to 15 go to 38h to 3Fh. Mode 13h maps each number to
        // itself.
        static const uint8_t ega[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
        for (int i = 0; i < 16; ++i) st.vga.attr[i] = mode == 0x13 ? uint8_t(i) : ega[i];
        st.vga.attr[0x10] = mode == 0x13 ? 0x41 : 0x0C;  // text: blink enabled
        // Line compare has ten bits spread over three registers: bit 8 is bit 4 of register 07h,
        // bit 9 is bit 6 of register 09h, and the low eight are register 18h. All set, it lies
        // below the last line.
        st.vga.crtc[0x07] = 0x10;                         // line compare 3FFh: no split
        // The low bits hold the lines of a character cell less one.
        st.vga.crtc[0x09] = 0x40 | 15;
        st.vga.crtc[0x18] = 0xFF;
        st.vga.crtc[0x0A] = 0x20;                         // cursor off unless a test wants it
        st.dac.pel_mask = 0xFF;
        // Red and blue repeat after 64 entries and green tells the repeats apart: entries 0 and 64
        // have green 0 and 16. A wrong index therefore shows as a wrong colour.
        for (int i = 0; i < 256; ++i) {                   // a DAC where every entry differs
            st.dac.rgb[i][0] = uint8_t(i & 63);
            st.dac.rgb[i][1] = uint8_t((i >> 2) & 63);
            st.dac.rgb[i][2] = uint8_t(63 - (i & 63));
        }
        // Glyphs are 16 bytes apart in the ROM font but 32 apart in font memory.
        for (int c = 0; c < 256; ++c) std::memcpy(&st.font[c * 32], &rom_font_8x16[c * 16], 16);
        for (size_t i = 0; i < text_size; i += 2) st.colour_text[i] = ' ', st.colour_text[i + 1] = 0x07;
    }
    SharedState& operator*() { return *s; }
    SharedState* operator->() { return s.get(); }

    // Column and row count from 0 and address memory, not the picture, at 80 cells a row. A start
    // address other than 0 shows the cell elsewhere on the screen.
    void cell(int column, int row, uint8_t ch, uint8_t attr) {
        s->colour_text[(row * 80 + column) * 2] = ch;
        s->colour_text[(row * 80 + column) * 2 + 1] = attr;
    }
    // Changes the line-compare bits and leaves the rest of registers 07h and 09h alone, among them
    // the cell height. 400 is 190h: 90h goes to register 18h, bit 8 is set and bit 9 cleared.
    void set_line_compare(int v) {
        s->vga.crtc[0x18] = uint8_t(v);
        s->vga.crtc[0x07] = uint8_t((s->vga.crtc[0x07] & ~0x10) | ((v >> 8) & 1) << 4);
        s->vga.crtc[0x09] = uint8_t((s->vga.crtc[0x09] & ~0x40) | ((v >> 9) & 1) << 6);
    }
    // The unit depends on the mode: one cell of two bytes in text, four bytes in mode 13h.
    void set_start(uint16_t a) {
        s->vga.crtc[0x0C] = uint8_t(a >> 8);
        s->vga.crtc[0x0D] = uint8_t(a);
    }
};

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

// Lets a failed comparison print the colours as numbers.
std::ostream& operator<<(std::ostream& o, const Colour& c) {
    return o << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// Rows follow each other without padding, three bytes a pixel. The caller must keep x and y inside
// the frame.
Colour pixel(const Frame& f, int x, int y) {
    const uint8_t* p = &f.rgb[(size_t(y) * f.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The colour expected for a DAC index, worked out apart from the renderer. The PEL mask is applied
// here, so callers pass the index before masking.
Colour dac(const SharedState& s, int index) {
    const uint8_t* c = s.dac.rgb[index & s.dac.pel_mask];
    return {dac_to_8bit(c[0]), dac_to_8bit(c[1]), dac_to_8bit(c[2])};
}

// The colour the default text palette gives colour number n.
Colour text_colour(const SharedState& s, int n) { return dac(s, s.vga.attr[n]); }

// At the default time 0 blinking characters and the cursor are in their visible phase.
Frame render(const SharedState& s, uint64_t t = 0) {
    Frame f;
    render_screen(s, t, f);
    return f;
}

TEST(DacTo8Bit, StretchesSixBitsOverTheFullRange) {
    EXPECT_EQ(dac_to_8bit(0), 0);
    EXPECT_EQ(dac_to_8bit(63), 255);
    // 32 * 255 / 63 is 129.5, rounded to 130. A plain shift by two bits would give 128 and would
    // never reach 255 for 63.
    EXPECT_EQ(dac_to_8bit(32), 130);
    EXPECT_EQ(dac_to_8bit(0xC0 | 21), 85);  // only the low six bits count
}

TEST(TextRender, FrameIs720x400For25And50Rows) {
    Screen s;
    Frame f = render(*s);
    EXPECT_EQ(f.width, 720);
    EXPECT_EQ(f.height, 400);
    EXPECT_EQ(f.rgb.size(), size_t(720 * 400 * 3));
    // Twice the rows at half the height cover the same 400 lines, so the frame keeps its size.
    s->bda[pc::bda::last_row] = 49;
    s->bda[pc::bda::char_height] = 8;
    f = render(*s);
    EXPECT_EQ(f.width, 720);
    EXPECT_EQ(f.height, 400);
}

// Each glyph drawn dot by dot from the font, with the ninth column rule:
// C0h-DFh repeat the eighth dot, every other character leaves it blank.
TEST(TextRender, CellsFollowTheFontAndTheNinthColumnRule) {
    // BFh, C0h, DFh and E0h stand on both sides of the range's two ends, where a wrong comparison
    // would show.
    const uint8_t chars[] = {'A', 0xB0, 0xB3, 0xBF, 0xC0, 0xC4, 0xDB, 0xDF, 0xE0, 0xFE};
    Screen s;
    for (int i = 0; i < int(sizeof chars); ++i) s.cell(i * 3, 2, chars[i], 0x1E);
    Frame f = render(*s);
    const Colour fg = text_colour(*s, 0xE), bg = text_colour(*s, 1);
    for (int i = 0; i < int(sizeof chars); ++i) {
        const uint8_t ch = chars[i];
        for (int line = 0; line < 16; ++line) {
            const uint8_t bits = rom_font_8x16[ch * 16 + line];
            for (int dot = 0; dot < 9; ++dot) {
                bool on = dot < 8 ? bits & (0x80 >> dot) : (ch >= 0xC0 && ch <= 0xDF && (bits & 1));
                ASSERT_EQ(pixel(f, i * 27 + dot, 32 + line), on ? fg : bg)
                    << "char " << std::hex << int(ch) << " line " << std::dec << line << " dot " << dot;
            }
        }
    }
}

TEST(TextRender, GlyphsComeFromFontMemory) {
    Screen s;
    s.cell(0, 0, 'A', 0x07);
    std::memset(&s->font['A' * 32], 0, 32);
    // 81h lights dots 0 and 7. 'A' is outside the range with a repeated eighth dot, so dot 8 stays
    // background although dot 7 is lit.
    s->font['A' * 32 + 3] = 0x81;  // a loaded font: one line, first and last dot
    Frame f = render(*s);
    const Colour fg = text_colour(*s, 7), bg = text_colour(*s, 0);
    EXPECT_EQ(pixel(f, 0, 3), fg);
    EXPECT_EQ(pixel(f, 7, 3), fg);
    EXPECT_EQ(pixel(f, 8, 3), bg);
    EXPECT_EQ(pixel(f, 1, 3), bg);
    EXPECT_EQ(pixel(f, 0, 4), bg);
}

// Colour number -> attribute palette register -> colour select -> PEL mask -> DAC.
TEST(TextRender, AttributeNibbleGoesThroughPaletteColourSelectAndPelMask) {
    struct Case {
        const char* what;
        uint8_t palette_reg, mode_control, colour_select, pel_mask;
        int dac_index;
    };
    // In the third case colour select 05h gives 40h from bits 3-2 and 10h from bits 1-0, and the
    // palette register keeps only its low Ah: 5Ah in all. In the last case EAh and mask 0Fh leave
    // 0Ah.
    const Case cases[] = {
        {"palette register picks the DAC entry", 0x2A, 0x0C, 0x00, 0xFF, 0x2A},
        {"colour select bits 3-2 give index bits 7-6", 0x2A, 0x0C, 0x0C, 0xFF, 0xEA},
        {"P5-4 select replaces palette bits 5-4", 0x2A, 0x8C, 0x05, 0xFF, 0x5A},
        {"PEL mask ands the index", 0x2A, 0x0C, 0x0C, 0x0F, 0x0A},
    };
    for (const Case& c : cases) {
        Screen s;
        s.cell(0, 0, 0xDB, 0x04);  // full block in colour 4
        s->vga.attr[4] = c.palette_reg;
        s->vga.attr[0x10] = c.mode_control;
        s->vga.attr[0x14] = c.colour_select;
        s->dac.pel_mask = c.pel_mask;
        Frame f = render(*s);
        // The index in the table is already masked, so the entry is read directly and not through
        // dac().
        const uint8_t* e = s->dac.rgb[c.dac_index];
        EXPECT_EQ(pixel(f, 3, 5), (Colour{dac_to_8bit(e[0]), dac_to_8bit(e[1]), dac_to_8bit(e[2])})) << c.what;
    }
}

TEST(TextRender, BlinkHidesForegroundEverySixteenFramesAndLimitsBackground) {
    Screen s;
    s.cell(0, 0, 0xDB, 0x9E);  // blinking yellow full block on blue (bit 7 would make it bright blue)
    const Colour fg = text_colour(*s, 0xE), bg = text_colour(*s, 1);
    EXPECT_EQ(pixel(render(*s, 0), 2, 2), fg);
    // Frames 0 to 15 show the character and 16 to 31 hide it; the frames on both sides of each
    // change are checked.
    EXPECT_EQ(pixel(render(*s, frame_start(15)), 2, 2), fg);
    EXPECT_EQ(pixel(render(*s, frame_start(16)), 2, 2), bg);
    EXPECT_EQ(pixel(render(*s, frame_start(31)), 2, 2), bg);
    EXPECT_EQ(pixel(render(*s, frame_start(32)), 2, 2), fg);

    // Blink off (mode control bit 3 clear): bit 7 is a bright background.
    s->vga.attr[0x10] = 0x04;
    s.cell(1, 0, ' ', 0x9E);
    Frame off = render(*s, frame_start(16));
    // Frame 16 hid this character before, so seeing it now shows that blinking has stopped.
    EXPECT_EQ(pixel(off, 2, 2), fg);
    EXPECT_EQ(pixel(off, 9 + 2, 2), text_colour(*s, 9));
}

TEST(TextRender, CursorAtItsShapeBlinksEveryEightFrames) {
    Screen s;
    s.cell(5, 3, ' ', 0x1A);
    // The cursor address counts cells, not bytes: 3 * 80 + 5 = 245, or F5h in the low register and
    // 0 in the high one.
    const uint16_t at = 3 * 80 + 5;
    s->vga.crtc[0x0E] = uint8_t(at >> 8);
    s->vga.crtc[0x0F] = uint8_t(at);
    s->vga.crtc[0x0A] = 14;
    s->vga.crtc[0x0B] = 15;
    // The cell holds a blank, so foreground dots in it can come only from the cursor, which takes
    // the cell's own foreground colour and covers the ninth dot too.
    const Colour fg = text_colour(*s, 0xA), bg = text_colour(*s, 1);
    const int x0 = 5 * 9, y0 = 3 * 16;
    Frame on = render(*s, 0);
    for (int dot = 0; dot < 9; ++dot) {
        EXPECT_EQ(pixel(on, x0 + dot, y0 + 13), bg);
        EXPECT_EQ(pixel(on, x0 + dot, y0 + 14), fg);
        EXPECT_EQ(pixel(on, x0 + dot, y0 + 15), fg);
    }
    EXPECT_EQ(pixel(render(*s, frame_start(8)), x0, y0 + 15), bg);
    EXPECT_EQ(pixel(render(*s, frame_start(16)), x0, y0 + 15), fg);

    s->vga.crtc[0x0A] = 0x20 | 14;  // disabled
    EXPECT_EQ(pixel(render(*s, 0), x0, y0 + 15), bg);
    s->vga.crtc[0x0A] = 1;          // start after end: no cursor (the BIOS's CX=0100h)
    s->vga.crtc[0x0B] = 0;
    EXPECT_EQ(pixel(render(*s, 0), x0, y0 + 0), bg);
    EXPECT_EQ(pixel(render(*s, 0), x0, y0 + 1), bg);
}

TEST(TextRender, FiftyRowsUseEightLineCellsFromFontMemory) {
    Screen s;
    s->bda[pc::bda::last_row] = 49;
    s->bda[pc::bda::char_height] = 8;
    // Replaces the first eight bytes of each glyph. The lower half of the 16-line font stays
    // behind them and must not be drawn in cells of eight lines.
    for (int c = 0; c < 256; ++c) std::memcpy(&s->font[c * 32], &rom_font_8x8[c * 8], 8);
    s.cell(0, 49, 0xDB, 0x0F);
    Frame f = render(*s);
    EXPECT_EQ(pixel(f, 0, 49 * 8), text_colour(*s, 15));
    EXPECT_EQ(pixel(f, 0, 399), text_colour(*s, 15));
    EXPECT_EQ(pixel(f, 0, 49 * 8 - 1), text_colour(*s, 0));
}

TEST(TextRender, StartAddressScrollsAndLineCompareSplits) {
    Screen s;
    s.cell(0, 0, 0xDB, 0x0C);  // row 0 red
    s.cell(0, 1, 0xDB, 0x0A);  // row 1 green
    s.set_start(80);           // screen begins at memory row 1
    Frame f = render(*s);
    EXPECT_EQ(pixel(f, 0, 0), text_colour(*s, 0xA));
    s.set_line_compare(200);   // after scan line 200, memory from address 0
    f = render(*s);
    EXPECT_EQ(pixel(f, 0, 200), text_colour(*s, 0));  // a blank cell, black
    EXPECT_EQ(pixel(f, 0, 201), text_colour(*s, 0xC));
    EXPECT_EQ(pixel(f, 0, 216), text_colour(*s, 0xC));
    EXPECT_EQ(pixel(f, 0, 217), text_colour(*s, 0xA));
}

TEST(TextDump, RowsOnScreenFromTheStartAddress) {
    Screen s;
    s.cell(0, 1, 'X', 0x4F);
    std::vector<uint8_t> d = text_dump(*s);
    ASSERT_EQ(d.size(), 4000u);
    EXPECT_EQ(d[160], 'X');
    EXPECT_EQ(d[161], 0x4F);
    s.set_start(80);
    d = text_dump(*s);
    // With the start at cell 80, memory row 1 is the first row of the dump.
    EXPECT_EQ(d[0], 'X');
    s->bda[pc::bda::last_row] = 49;
    EXPECT_EQ(text_dump(*s).size(), 8000u);
    // Memory wraps at 32 KB rather than reading past it.
    s.set_start(16383);
    d = text_dump(*s);
    // Cell 16383 is the last one in 32 KB, so the second cell of the dump is cell 0 again.
    EXPECT_EQ(d[2], s->colour_text[0]);
}

TEST(TextView, CellsColoursAndCursorAsTheMonitorShowsThem) {
    Screen s;
    s.cell(4, 2, 'A', 0x9E);
    s.cell(0, 0, 0xDB, 0x0C);
    const uint16_t at = 2 * 80 + 4;
    s->vga.crtc[0x0E] = uint8_t(at >> 8);
    s->vga.crtc[0x0F] = uint8_t(at);
    s->vga.crtc[0x0A] = 14;
    s->vga.crtc[0x0B] = 15;
    std::unique_ptr<TextView> v(new TextView);
    ASSERT_TRUE(read_text_view(*s, *v));
    EXPECT_EQ(v->columns, 80);
    EXPECT_EQ(v->rows, 25);
    EXPECT_TRUE(v->blink_enabled);
    EXPECT_EQ(v->cells[2][4][0], 'A');
    // The attribute is handed over as stored, with the blink bit still in it; blink_enabled says
    // how that bit is to be read.
    EXPECT_EQ(v->cells[2][4][1], 0x9E);
    EXPECT_EQ((Colour{v->colour[0xE][0], v->colour[0xE][1], v->colour[0xE][2]}), text_colour(*s, 0xE));
    EXPECT_EQ(v->cursor_column, 4);
    EXPECT_EQ(v->cursor_row, 2);
    EXPECT_EQ(v->cursor_start, 14);
    // Line compare: from the row at scan line 200 on, memory from address 0.
    s.set_start(80);
    s.set_line_compare(200);
    ASSERT_TRUE(read_text_view(*s, *v));
    EXPECT_EQ(v->cells[1][4][0], 'A');
    EXPECT_EQ(v->cells[13][0][0], 0xDB);
    // The cursor address did not change, but the screen now begins one row further on, so the
    // cursor moves up from row 2 to row 1.
    EXPECT_EQ(v->cursor_row, 1);
    s->bda[pc::bda::video_mode] = 0x13;
    // A graphics mode has no cells to hand over, which the return value tells the caller.
    EXPECT_FALSE(read_text_view(*s, *v));
}

TEST(TextView, EveryValueAProgramWroteIsBoundedToTheScreen) {
    struct Case {
        uint16_t columns;
        uint8_t last_row, char_height;
        uint16_t cursor;
        uint8_t cursor_start, cursor_end;
        int want_columns, want_rows, want_cursor_row;
    };
    // A cursor row of -1 means that no cursor is shown. In the second case the cursor is on the
    // very last cell of 132 by 60, which must still count as on the screen.
    const Case cases[] = {
        {0xFFFF, 255, 0, 0xFFFF, 0, 31, 80, 25, -1},   // nonsense sizes fall back; a cursor off the screen hides
        {132, 59, 8, 59 * 132 + 131, 0, 7, 132, 60, 59},
        {80, 24, 16, 5, 20, 25, 80, 25, -1},           // a cursor below the cell's last line hides
        {80, 24, 16, 5, 0x21, 15, 80, 25, -1},         // the cursor-off bit
    };
    for (const Case& c : cases) {
        Screen s;
        // The column count is a 16-bit value stored low byte first.
        s->bda[pc::bda::screen_columns] = uint8_t(c.columns);
        s->bda[pc::bda::screen_columns + 1] = uint8_t(c.columns >> 8);
        s->bda[pc::bda::last_row] = c.last_row;
        s->bda[pc::bda::char_height] = c.char_height;
        s->vga.crtc[0x0E] = uint8_t(c.cursor >> 8);
        s->vga.crtc[0x0F] = uint8_t(c.cursor);
        s->vga.crtc[0x0A] = c.cursor_start;
        s->vga.crtc[0x0B] = c.cursor_end;
        std::unique_ptr<TextView> v(new TextView);
        ASSERT_TRUE(read_text_view(*s, *v));
        EXPECT_EQ(v->columns, c.want_columns);
        EXPECT_EQ(v->rows, c.want_rows);
        // Holds even for the case that stores a height of 0, so a reader of the view can divide by
        // it.
        EXPECT_GE(v->char_height, 1);
        EXPECT_LE(v->char_height, 32);
        EXPECT_LE(v->columns, TextView::max_columns);
        EXPECT_LE(v->rows, TextView::max_rows);
        EXPECT_EQ(v->cursor_row, c.want_cursor_row) << c.cursor;
    }
    // A start address near the end of memory wraps rather than reading past it.
    Screen s;
    s.set_start(16383);
    std::unique_ptr<TextView> v(new TextView);
    ASSERT_TRUE(read_text_view(*s, *v));
    EXPECT_EQ(v->cells[0][1][0], s->colour_text[0]);
}

TEST(Mode13Render, PixelsFromVramThroughTheDac) {
    Screen s(0x13);
    // The row number is added in, so a row taken from the wrong place does not look like the right
    // one.
    for (size_t i = 0; i < 64000; ++i) s->vram[i] = uint8_t(i * 7 + i / 320);
    Frame f = render(*s);
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 200);
    for (int y : {0, 1, 99, 199})
        for (int x : {0, 5, 319}) EXPECT_EQ(pixel(f, x, y), dac(*s, s->vram[y * 320 + x])) << x << "," << y;
    s->dac.pel_mask = 0x0F;
    EXPECT_EQ(pixel(render(*s), 5, 0), dac(*s, s->vram[5] & 0x0F));
}

TEST(Mode13Render, StartAddressCountsDoubleWordsAndLineCompareCountsScanLines) {
    Screen s(0x13);
    for (size_t i = 0; i < vram_size; ++i) s->vram[i] = uint8_t(i / 320);  // each row its own colour
    s->vram[0x100 * 4] = 0xAB;
    // 100h double words are 1024 bytes, which is row 3, column 64 of memory. The marker put there
    // must become the top left pixel.
    s.set_start(0x100);
    Frame f = render(*s);
    EXPECT_EQ(pixel(f, 0, 0), dac(*s, 0xAB));
    EXPECT_EQ(pixel(f, 1, 0), dac(*s, s->vram[0x100 * 4 + 1]));
    EXPECT_EQ(pixel(f, 0, 10), dac(*s, s->vram[0x100 * 4 + 10 * 320]));

    // Scan line 100 is row 50's first; the split starts on the line after
    // it, so with rows of two lines memory from address 0 starts in row 51.
    for (int split : {100, 101}) {
        s.set_line_compare(split);
        f = render(*s);
        EXPECT_EQ(pixel(f, 0, 50), dac(*s, s->vram[0x100 * 4 + 50 * 320])) << split;
        EXPECT_EQ(pixel(f, 7, 51), dac(*s, s->vram[7])) << split;
        EXPECT_EQ(pixel(f, 7, 52), dac(*s, s->vram[320 + 7])) << split;
    }

    // The intro's effect: start address 7FFFh shows memory past the picture;
    // line compare 0 shows the picture from the second row on, 400 not at all.
    s.set_start(0x7FFF);
    s.set_line_compare(0);
    f = render(*s);
    // 7FFFh * 4 is 131068. The remainder by vram_size keeps the expected address within memory, as
    // the picture must wrap there too.
    EXPECT_EQ(pixel(f, 3, 0), dac(*s, s->vram[(0x7FFF * 4 + 3) % vram_size]));
    EXPECT_EQ(pixel(f, 3, 1), dac(*s, s->vram[3]));
    // One row of the old memory is shown first, so the last row shows memory row 198 and not 199.
    EXPECT_EQ(pixel(f, 3, 199), dac(*s, s->vram[198 * 320 + 3]));
    s.set_line_compare(400);
    f = render(*s);
    EXPECT_EQ(pixel(f, 3, 199), dac(*s, s->vram[(0x7FFF * 4 + 199 * 320 + 3) % vram_size]));
}

TEST(PlanarRender, Mode12PixelBitsFromTheFourPlanes) {
    Screen s(0x12);
    static const uint8_t ega[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i) s->vga.attr[i] = ega[i];
    s->vga.attr[0x10] = 0x01;
    // Byte 81 of each plane: row 1, pixels 8-15. Pixel 8 gets planes 0 and 2 (colour 5),
    // pixel 15 plane 3 (colour 8), pixel 9 all four (colour 15).
    const size_t o = 81;
    // The highest bit is the leftmost pixel: 80h is pixel 8, 40h pixel 9 and 01h pixel 15. The
    // four bytes of one offset lie side by side, one for each plane.
    s->vram[o * 4 + 0] = 0x80 | 0x40;
    s->vram[o * 4 + 1] = 0x40;
    s->vram[o * 4 + 2] = 0x80 | 0x40;
    s->vram[o * 4 + 3] = 0x01 | 0x40;
    Frame f = render(*s);
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    EXPECT_EQ(pixel(f, 8, 1), dac(*s, ega[5]));
    EXPECT_EQ(pixel(f, 9, 1), dac(*s, ega[15]));
    EXPECT_EQ(pixel(f, 15, 1), dac(*s, ega[8]));
    // A pixel with no plane bit set is colour 0. The check at row 0 makes sure the byte was not
    // drawn one row too high.
    EXPECT_EQ(pixel(f, 10, 1), dac(*s, ega[0]));
    EXPECT_EQ(pixel(f, 8, 0), dac(*s, ega[0]));
}

TEST(Png, WrittenFrameReadsBackUnchanged) {
    Screen s(0x13);
    for (size_t i = 0; i < 64000; ++i) s->vram[i] = uint8_t(i ^ (i >> 8));
    Frame f = render(*s);
    const std::string path = ::testing::TempDir() + "render_test.png";
    ASSERT_TRUE(write_png(path, f));

    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so it must be set before the first read
    // call. After such a jump the assertion fails and ends the test.
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_init_io(png, file);
    png_read_info(png, info);
    EXPECT_EQ(png_get_image_width(png, info), 320u);
    EXPECT_EQ(png_get_image_height(png, info), 200u);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    std::vector<uint8_t> rgb(320 * 200 * 3);
    // A row is 320 * 3 = 960 bytes, the same packed layout as the frame's own, so the two buffers
    // can be compared whole.
    for (int y = 0; y < 200; ++y) png_read_row(png, &rgb[size_t(y) * 320 * 3], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    // The file is removed before the pixels are compared, so a mismatch does not leave it behind.
    std::remove(path.c_str());
    EXPECT_EQ(rgb, f.rgb);
}

// Both failures must come back as false: a directory that does not exist, and a frame without any
// pixels whose path could be written.
TEST(Png, UnwritablePathOrEmptyFrameFails) {
    Screen s;
    EXPECT_FALSE(write_png("/nonexistent-dir/x.png", render(*s)));
    EXPECT_FALSE(write_png(::testing::TempDir() + "empty.png", Frame{}));
}

}  // namespace
}  // namespace pc
