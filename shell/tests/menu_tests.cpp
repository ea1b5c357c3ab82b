// The menu's fields and clock, the help screen, the quit bar and the keys
// that move between entries.
#include <gtest/gtest.h>

#include "machine/pc.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/catalogue.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

using namespace shell_test;

namespace {

// Copies the whole 80 by 25 screen, two bytes a cell (character, then attribute), so later drawing
// cannot change a snapshot already taken.
std::vector<uint8_t> text_screen() { return std::vector<uint8_t>(pc::text_memory(), pc::text_memory() + 4000); }

// Rows and columns count from 1, and the attribute bytes are skipped. Row 6, column 12 starts at
// byte ((6 - 1) * 80 + 12 - 1) * 2 = 822. A dump that is too short makes at() throw instead of
// reading past its end.
std::string dump_row(const std::vector<uint8_t>& dump, int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) s += char(dump.at(((row - 1) * 80 + c - 1) * 2));
    return s;
}

TEST(MenuFields, TitleAuthorTypeAndNumberInTheirPlaces) {
    MagazineDir dir;
    std::vector<Entry> entries = {{"Nineteen characters", "A.TXT", 2, 0}, {"Short", "B.EXE", 0, 3}};
    // Filling up to 250 entries lets the number field show three digits. The fillers also carry
    // type -1, which entry 250 uses to check the empty type field.
    for (int i = 3; i <= 250; ++i) entries.push_back({"E" + std::to_string(i), "A.TXT", 1, -1});
    dir.write_magazine(some_authors(), entries);
    pc::testing::Machine m(dir.options());
    std::string first_title, first_author, first_number, second_title, second_author, second_type, last_number;
    std::vector<uint8_t> first_attrs, second_attrs;
    m.run([&] {
        menu_ready();
        // row_text is a string indexed from 0 while attr_at counts columns from 1, so substr(21,
        // 19) covers the same cells as columns 22 to 40 below.
        first_title = m.row_text(21).substr(21, 19);
        first_author = m.row_text(23).substr(24, 15);
        first_number = m.row_text(22).substr(4, 3);
        EXPECT_EQ(m.row_text(21).substr(52, 13), "Text         ");
        for (int c = 22; c <= 40; ++c) EXPECT_EQ(m.attr_at(c, 21), 15) << c;
        for (int c = 5; c <= 7; ++c) EXPECT_EQ(m.attr_at(c, 22), 0x5F) << c;
        // The entry is changed by hand and redrawn over the first one. The shorter title, the
        // missing author and the shorter number field must therefore wipe out what entry 1 left
        // there.
        shell::shell_state.current_entry = 2;
        shell::show_entry_info();
        second_title = m.row_text(21).substr(21, 19);
        second_author = m.row_text(23).substr(24, 15);
        second_type = m.row_text(21).substr(52, 13);
        EXPECT_EQ(m.attr_at(27, 21), 1);  // the rest of a short title is black
        EXPECT_EQ(m.attr_at(25, 23), 1);  // no author: a black field
        // "Extern" has six letters from column 53, so 58 is its last cell and 59 the first one of
        // the padding.
        EXPECT_EQ(m.attr_at(58, 21), 15);
        EXPECT_EQ(m.attr_at(59, 21), 1);
        shell::shell_state.current_entry = 250;
        shell::show_entry_info();
        last_number = m.row_text(22).substr(4, 3);
        EXPECT_EQ(m.row_text(21).substr(52, 13), std::string(13, ' '));  // type -1: no label
        return 0;
    });
    EXPECT_EQ(first_title, "Nineteen characters");
    EXPECT_EQ(first_author, "Brummel        ");
    EXPECT_EQ(first_number, "  1");
    EXPECT_EQ(second_title, "Short              ");
    EXPECT_EQ(second_author, std::string(15, ' '));
    EXPECT_EQ(second_type, "Extern       ");
    EXPECT_EQ(last_number, "250");
}

TEST(MenuClock, LeadingZerosAndTheViewerColourAfterwards) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}});
    pc::testing::Options o = dir.options();
    // Hour, minute and second are all below ten, so each of the three fields needs its leading
    // zero.
    o.clock_h = 9, o.clock_m = 5, o.clock_s = 7;
    pc::testing::Machine m(o);
    uint8_t attr = 0;
    m.run([&] {
        menu_ready();
        // This differs from the 15 the clock is drawn in, so a draw_clock that left its own colour
        // set would show up in attr.
        shell::shell_state.text_colour = 0x2E;
        shell::draw_clock();
        attr = pc::con_get_attr();
        return 0;
    });
    EXPECT_EQ(m.row_text(23).substr(51, 8), "09:05:07");
    EXPECT_EQ(m.attr_at(52, 23), 15);
    EXPECT_EQ(attr, 0x2E);
    // Two digits and the closing NUL, which EXPECT_STREQ needs to find the end.
    char digits[3];
    shell::two_digits(0, digits);
    EXPECT_STREQ(digits, "00");
    shell::two_digits(59, digits);
    EXPECT_STREQ(digits, "59");
}

// Three entries share one text file. Each test gets its own fixture object and so its own
// directory, which lets a test delete A.TXT without harming the others.
class MenuKeys : public ::testing::Test {
protected:
    MagazineDir dir;
    void SetUp() override {
        std::vector<std::string> text;
        for (int i = 1; i <= 30; ++i) text.push_back("^0" + std::to_string(10 + i % 6) + "line " + std::to_string(i));
        // This has to come before write_magazine, which adds an empty file for an entry whose file
        // is missing but leaves an existing one alone.
        dir.write("A.TXT", dos_text(text));
        dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}, {"Two", "A.TXT", 2, 1}, {"Three", "A.TXT", 3, 0}});
    }
    // Menu with entry 1 open, then the main loop over `keys` (ending in ESC).
    int16_t entry_after(const std::string& keys) {
        // A new machine for each call keeps unread keys of one script out of the next.
        pc::testing::Machine m(dir.options(keys));
        int16_t entry = 0;
        m.run([&] {
            menu_ready();
            shell::open_text_entry();
            shell::main_loop();
            entry = shell::shell_state.current_entry;
            return 0;
        });
        return entry;
    }
};

TEST_F(MenuKeys, LeftAndRightStopAtTheEnds) {
    // Moving past an end does not wrap round: four Rights from entry 1 of three stop at 3.
    EXPECT_EQ(entry_after("{Left}{Esc}"), 1);
    EXPECT_EQ(entry_after("{Right}{Right}{Right}{Right}{Esc}"), 3);
    // A cursor key arrives as 0 and then a scan code, 4Bh for Left and 4Dh for Right. These are
    // the letters K and M, so the plain capitals move the same way.
    EXPECT_EQ(entry_after("{Right}{Right}K{Esc}"), 2);  // capital K is Left
    EXPECT_EQ(entry_after("M{Esc}"), 2);                // capital M is Right
}

TEST_F(MenuKeys, ASemicolonOpensTheHelpScreenWhichTakesTheNextKey) {
    // M would move to entry 2 if the main loop saw it. Staying on 1 shows that the help screen
    // used it up.
    EXPECT_EQ(entry_after(";M{Esc}"), 1);
    // F1 has scan code 3Bh, the semicolon. Right comes in two parts and the help screen must take
    // both, since a left-over M would move to entry 2.
    EXPECT_EQ(entry_after("{F1}{Right}{Esc}"), 1);
}

TEST_F(MenuKeys, EnterOnTheTextOnShowDoesNothing) {
    pc::testing::Machine m(dir.options("{Right}{Left}{Enter}{Esc}"));
    EXPECT_EQ(m.run([&] {
        menu_ready();
        shell::open_text_entry();
        dir.remove("A.TXT");  // reading it again would end the shell
        shell::main_loop();
        return 0;
    }), 0);
    EXPECT_EQ(m.run([&] {
        // The first loop has ended, so running is set again before the second one. Entry 1 is
        // still current, and Right leads to entry 2. That entry names the same A.TXT, so the text
        // on show is told apart by entry and not by file name.
        shell::shell_state.running = 1;
        m.set_keys("{Right}{Enter}{Esc}");
        shell::main_loop();
        return 0;
    }), 2);  // another entry reads its file: gone, a run-time error
}

TEST_F(MenuKeys, TheHelpScreenPutsTheScreenBackExactly) {
    std::string during = dir.path() + "/help.bin";
    // The {text} step saves the screen while the help is up and waiting for a key; Down then
    // closes it.
    pc::testing::Machine m(dir.options("{text " + during + "}{Down}"));
    std::vector<uint8_t> before, after;
    m.run([&] {
        menu_ready();
        shell::open_text_entry();
        before = text_screen();
        shell::show_help();
        after = text_screen();
        return 0;
    });
    EXPECT_EQ(after, before);
    // The key that closed the help is not left behind in last_key.
    EXPECT_EQ(shell::shell_state.last_key, ' ');
    auto help = pc::testing::read_bytes(during);
    // The size is asserted first because dump_row indexes into the dump.
    ASSERT_EQ(help.size(), 4000u);
    EXPECT_EQ(dump_row(help, 6, 12, 26), "Left and Right cursor keys");
    EXPECT_EQ(dump_row(help, 12, 12, 3), "ESC");
}

TEST_F(MenuKeys, TheQuitBarWaitsForTheSweepAndPutsTheTopRowBack) {
    std::string during = dir.path() + "/quit.bin";
    pc::testing::Machine m(dir.options("{wait 300}{text " + during + "}x"));
    std::vector<uint8_t> before, after;
    uint64_t took = 0;
    m.run([&] {
        menu_ready();
        shell::open_text_entry();
        before = text_screen();
        // Measured on the machine's clock around exit_prompt alone, so drawing the menu and
        // opening the text do not count.
        uint64_t t0 = pc::machine_time_ns();
        shell::exit_prompt();
        took = pc::machine_time_ns() - t0;
        after = text_screen();
        return 0;
    });
    // 46 characters there and back at 15 ms each.
    EXPECT_GE(took, 1'380'000'000u);
    EXPECT_EQ(shell::shell_state.running, 1);
    // All but the clock, which may have moved on.
    for (size_t i = 0; i < 4000; ++i) {
        // Index 22 is row 23, and bytes 102 to 117 are columns 52 to 59, the eight characters of
        // the clock.
        if (i / 160 != 22 || i % 160 < 51 * 2 || i % 160 >= 59 * 2) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
    auto bar = pc::testing::read_bytes(during);
    ASSERT_EQ(bar.size(), 4000u);
    EXPECT_EQ(dump_row(bar, 1, 5, 46), "Press ESC to quit or any other key to continue");
    // The cast matters where char is signed, as EDh would then compare as a negative number.
    EXPECT_EQ(uint8_t(dump_row(bar, 1, 3, 1)[0]), 0xED);
    EXPECT_EQ(uint8_t(dump_row(bar, 1, 52, 1)[0]), 0xED);
    // The odd offset picks the attribute byte of a cell in the top row, here column 3 and below
    // column 54.
    EXPECT_EQ(bar[(3 - 1) * 2 + 1], 0x1D);
    EXPECT_EQ(bar[(54 - 1) * 2 + 1], 0x1F);
}

TEST(MenuChat, TheChatProgramStartsByItselfWhenTheDrawHits) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}});
    // The wait keeps the menu idle past the hit, which comes 1.27 seconds after the clock's start
    // at 00:02:05. Esc follows at 2.5 seconds.
    pc::testing::Options o = dir.options("{wait 2500}{Esc}");
    o.clock_h = 0, o.clock_m = 2, o.clock_s = 5;  // the draw gives 2345 at 00:02:06.27
    pc::testing::Machine m(o);
    std::vector<std::string> started;
    // The chat program runs for ten seconds, so the draw does not hit again.
    m.set_loader([&](const std::string& name, const std::string& tail) -> uint16_t {
        // The bar keeps an empty command tail visible in the expected text.
        started.push_back(name + "|" + tail);
        m.state().virtual_now_ns += 10'000'000'000ull;
        return 0;
    });
    m.run([&] {
        menu_ready();
        shell::main_loop();
        return 0;
    });
    EXPECT_EQ(started, std::vector<std::string>{"peltalk.exe|"});
}

}  // namespace
