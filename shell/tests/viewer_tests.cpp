// The text viewer: colour codes, the backward colour search, the window's
// limits, paging and scrolling.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "machine/pc.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/catalogue.h"
#include "shell/main_flow.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

using namespace shell_test;

namespace {

// Window cell of text position p (1-based) on window row r (1-based).
struct Cell {
    uint8_t ch, attr;
};

class Viewer : public ::testing::Test {
protected:
    MagazineDir dir;
    std::unique_ptr<pc::testing::Machine> m;

    // Opens a text entry of `type` holding `text`, then runs `then`.
    void open(const std::vector<std::string>& text, int type = shell::type_text,
              const std::function<void()>& then = {}) {
        dir.write("T.TXT", dos_text(text));
        dir.write_magazine(some_authors(), {{"Text", "T.TXT", 1, type}});
        m.reset();  // one machine at a time
        m = std::make_unique<pc::testing::Machine>(dir.options());
        ASSERT_EQ(m->run([&] {
            menu_ready();
            shell::open_text_entry();
            if (then) then();
            return 0;
        }), 0);
    }
    Cell cell(int position, int row) const { return {m->char_at(position + 2, row + 1), m->attr_at(position + 2, row + 1)}; }
    std::string row_text(int row) const { return m->row_text(row + 1).substr(2, 77); }
    // What the window shows: characters and attributes of its 17 x 77 cells.
    std::vector<uint8_t> window() const {
        std::vector<uint8_t> cells;
        for (int r = 1; r <= 17; ++r)
            for (int p = 1; p <= 77; ++p) {
                cells.push_back(cell(p, r).ch);
                cells.push_back(cell(p, r).attr);
            }
        return cells;
    }
};

TEST_F(Viewer, ACodeColoursWhatFollowsAndIsNotShown) {
    open({"^031Hello", "ab^0", "x", "^014^012", "^300y"});
    EXPECT_EQ(row_text(1).substr(0, 6), "Hello ");
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(cell(p, 1).attr, 0x1F) << p;
    EXPECT_EQ(cell(6, 1).attr, 0x07);  // past the line: the window's cleared blank
    // "^0" at the end: colour 0 for the blanks after it and the next line.
    EXPECT_EQ(cell(1, 2).attr, 0x1F);
    // The code takes line positions 3 to 6; the blanks run on to position 76.
    EXPECT_EQ(cell(3, 2).attr, 0x00);
    EXPECT_EQ(cell(72, 2).attr, 0x00);
    EXPECT_EQ(cell(73, 2).attr, 0x07);
    EXPECT_EQ(cell(1, 3).ch, 'x');
    EXPECT_EQ(cell(1, 3).attr, 0x00);
    // The character right after a code is written as it is, even a caret.
    EXPECT_EQ(row_text(4).substr(0, 5), "^012 ");
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(cell(p, 4).attr, 14) << p;
    EXPECT_EQ(cell(1, 5).ch, 'y');
    EXPECT_EQ(cell(1, 5).attr, 300 & 0xFF);
}

TEST_F(Viewer, AnEmptyLineOnBlueIsA76CellBar) {
    open({"^031", ""});
    for (int p = 1; p <= 76; ++p) {
        EXPECT_EQ(cell(p, 2).attr, 0x1F) << p;
        EXPECT_EQ(cell(p, 2).ch, ' ') << p;
    }
    EXPECT_EQ(cell(77, 2).attr, 0x07);
}

TEST_F(Viewer, ATextWithoutCodesStartsWhiteAndPicEntriesShowCarets) {
    open({"plain"});
    EXPECT_EQ(cell(1, 1).attr, 15);
    open({"^031Pic"}, shell::type_pic);
    EXPECT_EQ(row_text(1).substr(0, 7), "^031Pic");
    EXPECT_EQ(cell(1, 1).attr, 15);
}

TEST_F(Viewer, NothingIsWrittenPastPosition76) {
    std::string long_line(90, 'L');
    std::string code_at_74 = std::string(73, 'a') + "^010";
    std::string code_at_73 = std::string(72, 'b') + "^011" + "cd";
    open({long_line, code_at_74, code_at_73});
    EXPECT_EQ(row_text(1), std::string(76, 'L') + " ");
    EXPECT_EQ(cell(77, 1).attr, 0x07);
    // Up to the code, one blank in its colour, and the end.
    EXPECT_EQ(row_text(2), std::string(73, 'a') + "    ");
    EXPECT_EQ(cell(74, 2).attr, 10);
    EXPECT_EQ(cell(75, 2).attr, 0x07);
    // A code ending right before position 77 draws position 77's character.
    EXPECT_EQ(row_text(3), std::string(72, 'b') + "c    ");
    EXPECT_EQ(cell(73, 3).attr, 11);
    // The rows below the window are the menu's.
    EXPECT_NE(m->attr_at(3, 19), 0x07);
}

TEST_F(Viewer, AtMost400LinesAreRead) {
    std::vector<std::string> text;
    for (int i = 1; i <= 410; ++i) text.push_back("line " + std::to_string(i));
    open(text);
    EXPECT_EQ(shell::shell_state.line_count, 400);
    const shell::TextLine& last = shell::shell_state.text_lines[400];
    EXPECT_EQ(std::string(last.text, last.length), "line 400");
}

TEST_F(Viewer, AnEmptyFileIsOneEmptyLine) {
    open({});
    EXPECT_EQ(shell::shell_state.line_count, 1);
    EXPECT_EQ(shell::shell_state.last_shown, 1);
}

// 60 lines; colour codes on some lines, one in the middle of line 40.
std::vector<std::string> coloured_text() {
    std::vector<std::string> text;
    for (int i = 1; i <= 60; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i % 7 == 0) line = "^0" + std::to_string(10 + i % 6) + line;
        if (i == 20) line += " ^031tail";
        if (i == 40) line = "start ^012end";
        text.push_back(line);
    }
    return text;
}

TEST_F(Viewer, PagingDownAndBackShowsEachPageInTheSameColours) {
    std::vector<uint8_t> second_page_down, second_page_up, third_page;
    open(coloured_text(), shell::type_text, [&] {
        shell::show_next_page();  // lines 18 to 34
        second_page_down = window();
        shell::show_next_page();  // 35 to 51
        third_page = window();
        shell::show_previous_page();
        second_page_up = window();
        EXPECT_EQ(shell::shell_state.last_shown, 34);
    });
    EXPECT_EQ(second_page_up, second_page_down);
    EXPECT_NE(third_page, second_page_down);
}

TEST_F(Viewer, ThePageStartsInTheColourOfTheLastCodeAbove) {
    open(coloured_text(), shell::type_text, [] { shell::show_next_page(); });
    // Line 18 (window row 1) follows line 14 "^012line 14": colour 12.
    EXPECT_EQ(row_text(1).substr(0, 7), "line 18");
    EXPECT_EQ(cell(1, 1).attr, 12);
    // Line 20 is "line 20 ^031tail": its start in 12, its end in white on blue.
    EXPECT_EQ(row_text(3).substr(0, 12), "line 20 tail");
    EXPECT_EQ(cell(1, 3).attr, 12);
    EXPECT_EQ(cell(9, 3).attr, 0x1F);
}

TEST_F(Viewer, ScrollingUpOntoAMidLineCodeDrawsTheLineStartInThatColour) {
    open(coloured_text(), shell::type_text, [] {
        shell::shell_state.last_shown = 23;  // window shows 24 to 40 after the page
        shell::show_page();
        EXPECT_EQ(shell::shell_state.last_shown, 40);
        for (int i = 0; i < 17; ++i) shell::scroll_down();  // down to line 57
        EXPECT_EQ(shell::shell_state.last_shown, 57);
        shell::scroll_up();  // line 40 back on row 1
        EXPECT_EQ(shell::shell_state.last_shown, 56);
    });
    EXPECT_EQ(row_text(1).substr(0, 9), "start end");
    EXPECT_EQ(cell(1, 1).attr, 12);
    EXPECT_EQ(cell(7, 1).attr, 12);
}

TEST_F(Viewer, ScrollDownAddsTheNextLineAtTheBottom) {
    open(coloured_text(), shell::type_text, [] { shell::scroll_down(); });
    EXPECT_EQ(shell::shell_state.last_shown, 18);
    EXPECT_EQ(row_text(1).substr(0, 6), "line 2");
    EXPECT_EQ(row_text(17).substr(0, 7), "line 18");
    EXPECT_EQ(cell(1, 17).attr, 12);
}

// The key table of the main loop drives the viewer; ESC ends the loop.
TEST_F(Viewer, ShortTextsIgnoreDownPgDnAndEndAndPgUpRedrawsTheFirstPage) {
    std::vector<int16_t> shown;
    open({"^014one", "two", "three"}, shell::type_text, [&] {
        // The main loop's keys, with capital Q as PgDn and O as End.
        m->set_keys("{Down}{PgDn}{End}Q{PgUp}{Esc}");
        shell::shell_state.running = 1;
        shell::main_loop();
        shown.push_back(shell::shell_state.last_shown);
    });
    EXPECT_EQ(shown.at(0), 3);
    EXPECT_EQ(row_text(1).substr(0, 3), "one");
    EXPECT_EQ(cell(1, 1).attr, 14);
}

TEST_F(Viewer, CapitalLettersActAsTheirScanCodes) {
    std::vector<std::string> text;
    for (int i = 1; i <= 60; ++i) text.push_back("line " + std::to_string(i));
    int16_t after_q = 0, after_o = 0, after_g = 0;
    open(text, shell::type_text, [&] {
        shell::shell_state.running = 1;
        m->set_keys("Q{Esc}");
        shell::main_loop();
        after_q = shell::shell_state.last_shown;
        shell::shell_state.running = 1;
        m->set_keys("O{Esc}");
        shell::main_loop();
        after_o = shell::shell_state.last_shown;
        shell::shell_state.running = 1;
        m->set_keys("G{Esc}");
        shell::main_loop();
        after_g = shell::shell_state.last_shown;
    });
    EXPECT_EQ(after_q, 34);
    EXPECT_EQ(after_o, 60);
    EXPECT_EQ(after_g, 17);
}

}  // namespace
