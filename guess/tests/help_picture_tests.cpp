// The help picture: its borders and their colour runs, its texts, and how
// it is shown over the top 22 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "guess/guess_state.h"
#include "guess/help_picture.h"
#include "machine/pc.h"
#include "machine/testing.h"

namespace {

// Checks the help picture in two ways: two tests build it and read its cells straight from
// guess_state, and the last shows it on a test machine and compares the screen with the same
// bytes. The cell readers take 1-based columns and rows and turn them into offsets of 160 bytes a
// row and 2 a cell, character first, then colour. Column 4 of row 3 thus has its character at 2 *
// 160 + 3 * 2 = 326 and its colour at 327.
uint8_t char_at(int column, int row) { return guess::guess_state.help_picture[(row - 1) * 160 + (column - 1) * 2]; }
uint8_t attr_at(int column, int row) { return guess::guess_state.help_picture[(row - 1) * 160 + (column - 1) * 2 + 1]; }

// Collects characters without their colours. The run has to end by column 80, since the next cell
// in memory is column 1 of the following row: from column 4 that allows 77 cells.
std::string text(int column, int row, size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += char(char_at(column + int(i), row));
    return s;
}

struct Cell {
    int column, row;
    uint8_t character, attribute;
};

// The corners and both ends of every colour run.
const Cell border_cells[] = {
    {1, 1, 0xDA, 0x0C},  {2, 1, 0xC4, 0x0C},  {3, 1, 0xC4, 0x06},  {16, 1, 0xC4, 0x06},
    {17, 1, 0xC4, 0x04}, {29, 1, 0xC4, 0x04}, {30, 1, 0xC4, 0x08}, {72, 1, 0xC4, 0x08},
    {73, 1, 0xC4, 0x0C}, {79, 1, 0xC4, 0x0C}, {80, 1, 0xBF, 0x0C},
    {1, 2, 0xB3, 0x0C},  {1, 10, 0xB3, 0x0C}, {1, 19, 0xB3, 0x0C},
    {80, 2, 0xB3, 0x0C}, {80, 3, 0xB3, 0x0C}, {80, 4, 0xB3, 0x06}, {80, 9, 0xB3, 0x06},
    {80, 10, 0xB3, 0x08}, {80, 15, 0xB3, 0x08}, {80, 16, 0xB3, 0x07}, {80, 19, 0xB3, 0x07},
    {1, 20, 0xC0, 0x0C},  {10, 20, 0xC4, 0x0C}, {11, 20, 0xC4, 0x08}, {21, 20, 0xC4, 0x08},
    {22, 20, 0xC4, 0x06}, {32, 20, 0xC4, 0x06}, {33, 20, 0xC4, 0x04}, {44, 20, 0xC4, 0x04},
    {45, 20, 0xC4, 0x08}, {63, 20, 0xC4, 0x08}, {64, 20, 0xC4, 0x07}, {79, 20, 0xC4, 0x07},
    {80, 20, 0xD9, 0x07},
};

TEST(HelpPicture, BordersChangeColourAlongTheirLength) {
    guess::build_help_picture();
    // Checking both ends of a run catches a shifted boundary: on row 1, columns 3 and 16 must be
    // 0x06 while their neighbours 2 and 17 have other colours.
    for (const Cell& c : border_cells) {
        EXPECT_EQ(char_at(c.column, c.row), c.character) << c.column << "," << c.row;
        EXPECT_EQ(attr_at(c.column, c.row), c.attribute) << c.column << "," << c.row;
    }
    // These loops check characters over the full length of each side and leave out the corners,
    // which border_cells covers.
    for (int column = 2; column <= 79; ++column) {
        EXPECT_EQ(char_at(column, 1), 0xC4) << column;
        EXPECT_EQ(char_at(column, 20), 0xC4) << column;
    }
    for (int row = 2; row <= 19; ++row) {
        EXPECT_EQ(char_at(1, row), 0xB3) << row;
        EXPECT_EQ(char_at(80, row), 0xB3) << row;
    }
}

TEST(HelpPicture, TextsStartInColumn4InTheirColours) {
    guess::build_help_picture();
    struct Line {
        int row;
        const char* text;
        uint8_t attribute;
    };
    const Line lines[] = {
        {3, "The purpose of this game is to find out which gL0MbA! member who hides", 0x07},
        {4, "behind the transposed letters.", 0x07},
        {5, "You control the game with the left- and right-arrow keys, by pressing enter", 0x07},
        {6, "on a letter and then again on another, the letters will change place.", 0x07},
        {7, "Thats about it, below is a list of all the members of gL0MbA! - THE Group.", 0x07},
        {9, "Tarvolo", 0x0F},   {10, "Flopnas", 0x0F}, {11, "Pirrwelt", 0x0F}, {12, "Zimba", 0x0F},
        {13, "Humpelrad", 0x0F}, {14, "Brummel", 0x0F}, {15, "Quabo", 0x0F},
    };
    for (const Line& l : lines) {
        size_t n = std::string(l.text).size();
        // The blanks on both sides pin the text's position and length: "Zimba" fills columns 4 to
        // 8, so columns 2, 3 and 9 must be empty.
        EXPECT_EQ(text(2, l.row, 2), "  ") << l.row;
        EXPECT_EQ(text(4, l.row, n), l.text) << l.row;
        EXPECT_EQ(char_at(4 + int(n), l.row), ' ') << l.row;
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(attr_at(4 + int(i), l.row), l.attribute) << l.row;
    }
    // 78 cells from column 2 end at column 79, just inside the right border.
    for (int row : {2, 8, 16, 19}) EXPECT_EQ(text(2, row, 78), std::string(78, ' ')) << row;
    // The thanks in light grey, the credits below the frame, the first one
    // starting with a white label.
    for (int row : {17, 18}) {
        // Only the presence of a first character and its colour are checked here, so the wording
        // can change without failing the test.
        EXPECT_NE(char_at(4, row), ' ') << row;
        EXPECT_EQ(attr_at(4, row), 0x07) << row;
    }
    EXPECT_NE(char_at(4, 21), ' ');
    EXPECT_EQ(attr_at(4, 21), 0x0F);
    EXPECT_NE(char_at(4, 22), ' ');
    // The upper four attribute bits hold the background and blinking, so zero means steady text on
    // black.
    for (int row = 1; row <= 22; ++row)
        for (int column = 1; column <= 80; ++column) EXPECT_EQ(attr_at(column, row) & 0xF0, 0) << column << "," << row;
}

TEST(HelpPicture, ShowsOverTheTop22RowsAndWaitsForAKey) {
    pc::testing::Options options;
    // The key is queued before the run because show_help_screen waits for one.
    options.keys = "x";
    pc::testing::Machine m(options);
    m.run([] {
        // Written before the picture is shown, so that a cleared screen or a copy running past row
        // 22 would be noticed.
        pc::con_gotoxy(1, 23);
        pc::con_write("row 23 stays");
        guess::show_help_screen();
        return 0;
    });
    std::vector<uint8_t> dump = m.text_dump();
    // Stops the test on a short dump, because std::equal reads 3520 bytes from it without checking
    // its end.
    ASSERT_GE(dump.size(), size_t(22 * 160));
    EXPECT_TRUE(std::equal(guess::guess_state.help_picture, guess::guess_state.help_picture + 22 * 160, dump.begin()));
    EXPECT_EQ(m.row_text(23).substr(0, 12), "row 23 stays");
}

}  // namespace
