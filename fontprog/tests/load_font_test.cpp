// The font program from every screen it may find: 80 x 25 colour text keeps
// what it shows, any other mode is set to that one first; the k00L font is
// in block 0 either way.
#include <gtest/gtest.h>

#include <cstring>

#include "fontprog/load_font.h"
#include "machine/pc.h"
#include "machine/testing.h"

namespace {

struct Case {
    const char* name;
    uint8_t start_mode;
    bool rows_50;       // the 8 x 8 font loaded first: 80 x 50
    bool text_stays;
};

const Case cases[] = {
    {"colour text 80 x 25", 3, false, true},
    {"colour text 80 x 50", 3, true, false},
    {"colour text 40 x 25", 1, false, false},
    {"monochrome text", 7, false, false},
    {"mode 13h", 0x13, false, false},
};

TEST(LoadCoolFont, KeepsAnEightyByTwentyFiveColourScreenAndSetsTheModeFromAnyOther) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::testing::Options options;
        options.start_mode = c.start_mode;
        pc::testing::Machine m(options);
        m.run([&] {
            if (c.rows_50) pc::video_load_rom_font_8x8();
            pc::con_gotoxy(1, 2);
            pc::con_write("You deserve the k00L font!");
            fontprog::load_cool_font();
            return 0;
        });
        const uint8_t* bda = m.state().bda;
        EXPECT_EQ(bda[pc::bda::video_mode], 3);
        EXPECT_EQ(bda[pc::bda::screen_columns], 80);
        EXPECT_EQ(bda[pc::bda::last_row] + 1, 25);
        EXPECT_EQ(bda[pc::bda::char_height], 16);
        const bool kept = m.row_text(2).rfind("You deserve the k00L font!", 0) == 0;
        EXPECT_EQ(kept, c.text_stays);
        for (int glyph : {0x41, 0x6B, 0x30, 0xDB})
            EXPECT_EQ(std::memcmp(m.state().font + glyph * 32, fontprog::cool_font_glyphs + glyph * 16, 16), 0)
                << "glyph " << glyph;
    }
}

}  // namespace
