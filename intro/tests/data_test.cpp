// This build's intro (glomba.041's block): the values it is made with, the font
// sheet's layout and colours, and the palette the strip is drawn in.
#include <gtest/gtest.h>

#include "intro/intro_data.h"
#include "intro/tests/build_intro.h"

using namespace intro;
using intro_test::build_intro;

namespace {

// Compares the parsed block with fixed expectations; no machine runs and no effect is played. The
// tests share the one object that build_intro loads and only read it, so their order does not
// matter. Offsets into the font sheet and the picture count rows of 320 bytes, and a colour number
// times three gives its place in the palette.
TEST(BuildData, ValuesOfThisBuild) {
    const IntroData& d = build_intro().data;
    struct Field {
        const char* name;
        long value;
        long expected;
    };
    const Field fields[] = {
        {"glyph_width", d.glyph_width, 9},         {"glyph_height", d.glyph_height, 10},
        {"scroller_offset", d.scroller_offset, 0}, {"initial_speed", d.initial_speed, 1},
        {"start_effect", d.start_effect, 2},       {"show_effect", d.show_effect, 2},
        {"exit_effect", d.exit_effect, 2},         {"show_step", d.show_step, 1},
        {"exit_step", d.exit_step, 1},             {"start_fade_steps", d.start_fade_steps, 64},
        {"show_fade_steps", d.show_fade_steps, 64}, {"end_screen_length", d.end_screen_length, 4000},
    };
    for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
    // The OR is 0 only when both orders hold 0 at this place, so one check covers the two tables.
    for (int i = 0; i < 160; ++i) ASSERT_EQ(d.show_tile_order[i] | d.exit_tile_order[i], 0);
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += std::string(38, ' ') + "gL0MbA HACKED";
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(d.scroll_text), expected.size()), expected);
    // Each repeat is 38 blanks and 13 characters, 51 bytes, so eight take 408: the restart command
    // sits at 408 and zeros follow from 409.
    EXPECT_EQ(d.scroll_text[expected.size()], 0xE7);
    for (size_t i = expected.size() + 1; i < 4000; ++i) ASSERT_EQ(d.scroll_text[i], 0) << i;
    for (int i = 0; i < 46; ++i) EXPECT_EQ(d.line_feed_text[i], i % 2 ? '\r' : '\n');
    // The 46 bytes before it make 23 pairs of line feed and carriage return; '$' ends the text, as
    // in a DOS string.
    EXPECT_EQ(d.line_feed_text[46], '$');
    for (int i = 0; i < 768; ++i) ASSERT_LE(d.palette[i], 63);
}

TEST(BuildData, GlyphTableSharesCapitalsAndSendsCodesWithoutGlyphsToOffsetZero) {
    const IntroData& d = build_intro().data;
    for (int c = 'A'; c <= 'Z'; ++c) {
        // Adding 32 gives the small letter in ASCII: 'A' is 65, 'a' is 97.
        EXPECT_EQ(d.glyph_table[c + 32], d.glyph_table[c]) << char(c);
        EXPECT_NE(d.glyph_table[c], 0) << char(c);
    }
    for (int c : {0x01, 0x7B, 0x80, 0xE7, 0xFF}) EXPECT_EQ(d.glyph_table[c], 0) << c;
    for (int c = '0'; c <= '9'; ++c) EXPECT_LT(d.glyph_table[c], 320) << char(c);  // the first glyph row
    // The space is background only.
    for (int r = 0; r < 10; ++r)
        for (int x = 0; x < 9; ++x) ASSERT_EQ(d.font_sheet[d.glyph_table[' '] + r * 320 + x], 158);
}

TEST(BuildData, FontSheetHoldsItsGlyphsInTheTopRowsInItsThreeColours) {
    const IntroData& d = build_intro().data;
    int face = 0, shadow = 0;
    for (int i = 0; i < 19 * 320; ++i) {
        const uint8_t p = d.font_sheet[i];
        ASSERT_TRUE(p == 158 || p == 44 || p == 4) << i;
        face += p == 44;
        shadow += p == 4;
    }
    EXPECT_GT(face, 500);
    EXPECT_GT(shadow, 300);
    // Every glyph cell that the table names lies inside the sheet and has some face.
    for (int c = 0x21; c < 0x7B; ++c) {
        const int at = d.glyph_table[c];
        // The sum is one past the last pixel of a 9 x 10 glyph, so the highest offset that passes
        // is 61111.
        ASSERT_LE(at + 9 * 320 + 9, 64000);
        if (c == 0x20 || at == 0) continue;
        int set = 0;
        for (int r = 0; r < 10; ++r)
            for (int x = 0; x < 9; ++x) set += d.font_sheet[at + r * 320 + x] == 44;
        EXPECT_GT(set, 4) << char(c);
    }
}

TEST(BuildData, ThePaletteGivesTheStripsColoursWhereThePictureShowsThem) {
    const uint8_t* p = build_intro().data.palette;
    // The sum of three values of 0 to 63, so between 0 and 189.
    auto brightness = [&](int c) { return p[c * 3] + p[c * 3 + 1] + p[c * 3 + 2]; };
    // Bright face, darker shadow, dark background close to the sky under the strip.
    EXPECT_GT(brightness(44), 120);
    EXPECT_GT(brightness(44), brightness(4) + 40);
    EXPECT_GT(brightness(4), brightness(158) + 20);
    long sky = 0;
    // Row 12 lies just under the strip, which covers rows 0 to 9.
    for (int x = 0; x < 320; ++x) sky += brightness(build_intro().data.picture[12 * 320 + x]);
    EXPECT_LT(std::abs(int(sky / 320) - brightness(158)), 12);
}

}  // namespace
