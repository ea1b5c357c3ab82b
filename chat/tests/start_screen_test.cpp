// The start screen: its texts, colours and places, the logo under the help
// lines, the attribute found at start, and the text mode kept or set.
#include <gtest/gtest.h>

#include <string>

#include "art/pelton_logo.h"
#include "chat/chat_flow.h"
#include "chat/tests/chat_test_support.h"
#include "machine/pc.h"
#include "machine/testing.h"

using chat_test::dos;
using chat_test::row_of;

namespace {

constexpr uint64_t ms = 1'000'000;

// Runs the start with no typing errors; before it, the cell under the
// cursor (column 40, row 12) gets `attribute`. Returns the time it took.
uint64_t run_start(pc::testing::Machine& m, uint8_t attribute = 0x07) {
    chat_test::ScriptedDraws draws;
    uint64_t took = 0;
    m.run([&] {
        pc::video_set_cursor(11, 39);
        pc::text_memory()[(11 * 80 + 39) * 2 + 1] = attribute;
        const uint64_t t0 = pc::machine_time_ns();
        chat::take_screen();
        chat::start_screen();
        took = pc::machine_time_ns() - t0;
        return 0;
    });
    return took;
}

uint8_t logo_char(int row, int column) { return art::pelton_logo[(row * 61 + column) * 2]; }
uint8_t logo_attr(int row, int column) { return art::pelton_logo[(row * 61 + column) * 2 + 1]; }

TEST(StartScreen, TextsInTheirRowsAndColours) {
    pc::testing::Machine m;
    run_start(m);
    const std::string help_1 = dos("CTRL+Break för att sluta chatta! Observera att Pelton är i sin egna lilla");
    const std::string help_2 = dos("lilla värld ibland. Så går det när man överdoserar Milkinis! :) ");
    EXPECT_EQ(m.row_text(1), row_of(chat::title_text));
    EXPECT_EQ(m.row_text(3).substr(0, help_1.size()), help_1);
    EXPECT_EQ(m.row_text(4).substr(0, help_2.size()), help_2);
    EXPECT_EQ(m.row_text(7).substr(0, 18), "Pelton avbryter   ");
    EXPECT_EQ(m.row_text(8).substr(0, 18), dos("för en pratstund: "));
    EXPECT_EQ(m.row_text(10).substr(0, 18), row_of("Hejsan hej!").substr(0, 18));
    const struct {
        int column, row;
        uint8_t attribute;
    } colours[] = {{1, 1, 0x0C}, {37, 1, 0x0C}, {1, 3, 0x07}, {1, 4, 0x07},
                   {1, 7, 0x04}, {17, 8, 0x04}, {1, 10, 0x09}, {11, 10, 0x09}};
    for (const auto& c : colours) EXPECT_EQ(m.attr_at(c.column, c.row), c.attribute) << c.column << "," << c.row;
    // The first user line begins on row 12; the underline cursor is back.
    EXPECT_EQ(m.state().bda[pc::bda::cursor_column], 0);
    EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 11);
    EXPECT_EQ(pc::video_cursor_shape(), 0x0708);
}

TEST(StartScreen, TheLogoStandsAtColumn19OfRow3UnderTheHelpLines) {
    pc::testing::Machine m;
    run_start(m);
    const int help_length[2] = {73, 64};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 61; ++c) {
            const int column = 19 + c, row = 3 + r;
            if (r < 2 && column <= help_length[r]) continue;  // written over
            ASSERT_EQ(m.char_at(column, row), logo_char(r, c)) << column << "," << row;
            ASSERT_EQ(m.attr_at(column, row), logo_attr(r, c)) << column << "," << row;
        }
    EXPECT_EQ(m.char_at(80, 5), ' ');  // nothing past the logo's right edge
    EXPECT_EQ(m.char_at(18, 5), ' ');
}

TEST(StartScreen, ClearsInTheAttributeUnderTheCursorWithoutBlinkAndSweepsToBlack) {
    pc::testing::Machine m;
    run_start(m, 0x9E);  // blinking yellow on blue
    EXPECT_EQ(m.attr_at(50, 1), 0x1E);   // cleared, blink gone
    EXPECT_EQ(m.attr_at(1, 2), 0x1E);
    EXPECT_EQ(m.attr_at(1, 3), 0x17);    // help lines: light grey on that blue
    EXPECT_EQ(m.attr_at(1, 1), 0x0C);    // the sweep leaves black behind it
    EXPECT_EQ(m.attr_at(1, 7), 0x04);    // and black stays
    EXPECT_EQ(m.attr_at(1, 10), 0x09);
}

TEST(StartScreen, SweepAndGreetingTakeTheirWaits) {
    pc::testing::Machine m;
    const uint64_t took = run_start(m);
    // 2 x 37 steps of 20 ms, then 11 letters of 150 ms.
    const uint64_t expected = (2 * 37 * 20 + 11 * 150) * ms;
    EXPECT_GE(took, expected);
    EXPECT_LT(took, expected + 20 * ms);
}

TEST(StartScreen, AGraphicsModeGivesWayToColourTextAndATextModeStays) {
    const struct {
        uint8_t found, kept;
    } cases[] = {{0x13, 3}, {0x12, 3}, {3, 3}, {7, 7}, {1, 1}};
    for (const auto& c : cases) {
        pc::testing::Options options;
        options.start_mode = c.found;
        pc::testing::Machine m(options);
        uint8_t mode = 0;
        m.run([&] {
            chat::take_screen();
            mode = pc::video_get_mode() & 0x7F;
            return 0;
        });
        EXPECT_EQ(mode, c.kept) << int(c.found);
    }
}

}  // namespace
