// The six builds: each picture's rows in their places (the row above the
// screen left out, build 6 one column to the right with the wrap into
// column 1), the cells it does not reach, the final cursor, any key and
// Ctrl+Break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/testing.h"
#include "txtscreen/show_picture.h"
#include "txtscreen/tests/placement.h"

using namespace txtscreen_test;

namespace {

// A picture whose every cell differs from a blank and names its place.
std::vector<uint8_t> numbered_picture(int rows) {
    std::vector<uint8_t> p(size_t(rows) * 160);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 80; ++c) {
            p[(r * 80 + c) * 2] = uint8_t('A' + r);
            p[(r * 80 + c) * 2 + 1] = uint8_t(0x10 + c % 0x60);
        }
    return p;
}

struct Shown {
    int code = -1;
    std::vector<Cell> cells;  // 25 rows of 80
    int cursor_column = 0, cursor_row = 0;
    Cell at(int column, int row) const { return cells[(row - 1) * 80 + column - 1]; }
};

Shown show(const uint8_t* picture, const txtscreen::Build& build, const std::string& keys = "x",
           uint8_t start_mode = 3) {
    pc::testing::Options options;
    options.keys = keys;
    options.start_mode = start_mode;
    pc::testing::Machine m(options);
    Shown s;
    // Whatever was on the screen before must go.
    m.run([] {
        for (int i = 0; i < 2000; ++i) {
            pc::text_memory()[i * 2] = '#';
            pc::text_memory()[i * 2 + 1] = 0x4E;
        }
        pc::video_set_cursor(12, 40);
        return 0;
    });
    s.code = m.run([&] { return txtscreen::show_picture(picture, build); });
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) s.cells.push_back({m.char_at(c, r), m.attr_at(c, r)});
    s.cursor_column = m.state().bda[pc::bda::cursor_column] + 1;
    s.cursor_row = m.state().bda[pc::bda::cursor_row] + 1;
    return s;
}

TEST(TxtscreenBuilds, EachPictureHasItsBuildsRowsOf80Cells) {
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(picture_rows[n], txtscreen::builds[n].rows) << "build " << n;
    EXPECT_EQ(art::txtscreen1_columns, 80);
    EXPECT_EQ(art::txtscreen6_columns, 80);
}

TEST(TxtscreenBuilds, EveryScreenCellFollowsThePlacementOfItsBuild) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("build " + std::to_string(n));
        const txtscreen::Build& b = txtscreen::builds[n];
        const std::vector<uint8_t> numbered = numbered_picture(b.rows);
        for (const uint8_t* picture : {numbered.data(), pictures[n]}) {
            const Shown s = show(picture, b);
            EXPECT_EQ(s.code, 0);
            for (int r = 1; r <= 25; ++r)
                for (int c = 1; c <= 80; ++c)
                    ASSERT_EQ(s.at(c, r), expected_cell(picture, b, c, r)) << "column " << c << ", row " << r;
        }
    }
}

// The table's "screen rows shown" column, written out for the numbered
// picture: the letter of a row is its image row ('A' the first).
TEST(TxtscreenBuilds, ScreenRowsShowTheImageRowsOfTheTable) {
    const struct {
        int build;
        char row_1, last_letter;
        int last_row;
    } cases[] = {{1, 'A', 'W', 23}, {2, 'B', 'W', 22}, {3, 'B', 'V', 21},
                 {4, 'B', 'U', 20}, {5, 'B', 'S', 18}, {6, 'A', 'P', 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE("build " + std::to_string(c.build));
        const txtscreen::Build& b = txtscreen::builds[c.build];
        const std::vector<uint8_t> picture = numbered_picture(b.rows);
        const Shown s = show(picture.data(), b);
        EXPECT_EQ(s.at(2, 1).ch, c.row_1);
        EXPECT_EQ(s.at(2, c.last_row).ch, c.last_letter);
        EXPECT_EQ(s.at(2, c.last_row + 1), blank);
        EXPECT_EQ(s.at(80, 25), blank);
    }
}

TEST(TxtscreenBuilds, Build6PutsEachRowsLastCellIntoColumn1OfTheNextRow) {
    const txtscreen::Build& b = txtscreen::builds[6];
    const std::vector<uint8_t> picture = numbered_picture(b.rows);
    const Shown s = show(picture.data(), b);
    EXPECT_EQ(s.at(1, 1), blank);
    for (int row = 2; row <= 17; ++row) EXPECT_EQ(s.at(1, row), picture_cell(picture.data(), row - 2, 79)) << row;
    for (int row = 18; row <= 25; ++row)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.at(c, row), blank) << c << "," << row;
}

TEST(TxtscreenBuilds, Build3HidesTheTopCellOfTheUpperDiamond) {
    // The picture's first row holds the diamond's tip; the screen's first
    // row is the picture's second.
    bool tip = false;
    for (int c = 0; c < 80; ++c) tip = tip || picture_cell(art::txtscreen3, 0, c).ch != ' ';
    EXPECT_TRUE(tip);
    const Shown s = show(art::txtscreen3, txtscreen::builds[3]);
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.at(c, 1), picture_cell(art::txtscreen3, 1, c - 1)) << c;
}

TEST(TxtscreenBuilds, TheFinalCursorIsOnRow25ButForBuild6) {
    for (int n = 1; n <= 6; ++n) {
        const Shown s = show(pictures[n], txtscreen::builds[n]);
        EXPECT_EQ(s.cursor_column, 1) << n;
        EXPECT_EQ(s.cursor_row, n == 6 ? 1 : 25) << n;
    }
}

TEST(TxtscreenKeys, AnyKeyEndsItAndAnExtendedKeyIsTakenWhole) {
    for (const char* keys : {"x", "{Enter}", "{Esc}", "{F1}", "{Left}", "{Del}"}) {
        pc::testing::Options options;
        options.keys = std::string(keys) + "z";
        pc::testing::Machine m(options);
        int code = -1;
        char next = 0;
        // Nothing of the first key is left for a read that follows.
        m.run([&] {
            code = txtscreen::show_picture(art::txtscreen2, txtscreen::builds[2]);
            next = pc::con_readkey();
            return 0;
        });
        EXPECT_EQ(code, 0) << keys;
        EXPECT_EQ(next, 'z') << keys;
    }
}

TEST(TxtscreenKeys, CtrlBreakWritesCaretCInBlackAndEndsWith255) {
    for (int n : {1, 6}) {
        SCOPED_TRACE("build " + std::to_string(n));
        const txtscreen::Build& b = txtscreen::builds[n];
        const Shown s = show(pictures[n], b, "{CtrlBreak}");
        EXPECT_EQ(s.code, 255);
        if (n == 6) {
            // At column 1 of row 1, over the blank that the shift left there.
            EXPECT_EQ(s.at(1, 1), (Cell{'^', 0x00}));
            EXPECT_EQ(s.at(2, 1), (Cell{'C', 0x00}));
            EXPECT_EQ(s.at(3, 1), expected_cell(pictures[6], b, 3, 1));
            EXPECT_EQ(s.cursor_row, 2);
        } else {
            // On row 25 the line end scrolls everything up by one row.
            EXPECT_EQ(s.at(1, 24), (Cell{'^', 0x00}));
            EXPECT_EQ(s.at(2, 24), (Cell{'C', 0x00}));
            for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.at(c, 22), picture_cell(pictures[1], 22, c - 1)) << c;
            EXPECT_EQ(s.at(1, 25), blank);
            EXPECT_EQ(s.cursor_row, 25);
        }
        EXPECT_EQ(s.cursor_column, 1);
    }
}

TEST(TxtscreenModes, AGraphicsModeGivesWayToColourTextAndATextModeStays) {
    const struct {
        uint8_t found, kept;
    } cases[] = {{0x13, 3}, {0x0D, 3}, {3, 3}, {7, 7}};
    for (const auto& c : cases) {
        pc::testing::Options options;
        options.keys = "x";
        options.start_mode = c.found;
        pc::testing::Machine m(options);
        m.run([] { return txtscreen::show_picture(art::txtscreen1, txtscreen::builds[1]); });
        uint8_t mode = 0;
        m.run([&] {
            mode = pc::video_get_mode() & 0x7F;
            return 0;
        });
        EXPECT_EQ(mode, c.kept) << int(c.found);
    }
}

}  // namespace
