// The shell's built-in images keep every place that the shell writes into or
// relies on: sizes, the blank text window, the frame bars, the panel's fields
// and labels, the help texts and their colours. Each image is put on a screen
// the way draw_image puts it there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "art/farewell_image.h"
#include "art/help_image.h"
#include "art/k00l_font.h"
#include "art/logo_image.h"
#include "art/menu_image.h"

namespace {

// This value can't pass for a blank either: it is not a space, and 0xEE & 0x70 is 0x60, so `blank`
// fails on a cell that the draw skipped.
constexpr uint8_t untouched = 0xEE;  // what the screen held before the draw

// An 80-column text screen held as character and attribute pairs, 160 bytes to a row. The
// accessors count columns and rows from 1 and check no bounds, so callers must stay within 1 to 80
// and 1 to `rows`.
struct Screen {
    int rows;
    std::vector<uint8_t> bytes;
    explicit Screen(int rows_) : rows(rows_), bytes(size_t(rows_) * 160, untouched) {}
    // draw_image: image row i to byte offset (y - 1 + i) * 160 + 2 * x; bytes
    // outside the screen are dropped.
    void draw(const uint8_t* image, int x, int y, int image_rows, int bytes_per_row) {
        for (int i = 0; i < image_rows; ++i)
            for (int b = 0; b < bytes_per_row; ++b) {
                // With x = 1 and y = 1 the first image byte lands at offset 2, which is column 2
                // of row 1. An 80-cell row is then one cell too long for its line: its last cell
                // (b = 158) lands at offset 160, column 1 of row 2. In the 25th row that cell
                // comes to offset 4000, the size of the screen, and is dropped.
                long at = long(y - 1 + i) * 160 + 2L * x + b;
                if (at >= 0 && at < long(bytes.size())) bytes[at] = image[i * bytes_per_row + b];
            }
    }
    uint8_t ch(int column, int row) const { return bytes[((row - 1) * 80 + column - 1) * 2]; }
    uint8_t attr(int column, int row) const { return bytes[((row - 1) * 80 + column - 1) * 2 + 1]; }
    std::string text(int column, int row, int length) const {
        std::string s;
        for (int k = 0; k < length; ++k) s += char(ch(column + k, row));
        return s;
    }
    // Mask 0x70 takes just the background bits. The foreground colour and bit 7 may have any
    // value, as a space shows no foreground.
    bool blank(int column, int row) const {  // nothing shows: a blank on black
        return ch(column, row) == ' ' && (attr(column, row) & 0x70) == 0;
    }
};

// Draws full rows of 80 cells from x = 1, so each row's last cell wraps round to the next line.
Screen menu_screen() {
    Screen s(25);
    s.draw(art::menu_image, 1, 1, 25, 160);
    return s;
}

// Rows of 79 cells (158 bytes) fill columns 2 to 80 exactly, so nothing wraps and column 1 keeps
// what it held.
Screen help_screen() {
    Screen s(25);
    s.draw(art::help_image, 1, 1, 25, 158);
    return s;
}

// Checked at compile time. The row and cell counts written as plain numbers in the other tests
// rely on these sizes.
TEST(ShellArt, SizesAsTheShellDrawsThem) {
    static_assert(art::logo_image_rows == 9 && art::logo_image_columns == 80);
    static_assert(art::menu_image_rows == 25 && art::menu_image_columns == 80);
    static_assert(art::help_image_rows == 25 && art::help_image_columns == 79);
    static_assert(art::farewell_image_rows == 50 && art::farewell_image_columns == 79);
}

// Light shade on rows 5-7, medium 8-10, dark 11-13, full block 14-18.
uint8_t bar_shade(int row) { return row <= 7 ? 0xB0 : row <= 10 ? 0xB1 : row <= 13 ? 0xB2 : 0xDB; }

// Column 1 is left to the callers, since the two images treat it differently. The ASSERT leaves
// this helper at the first cell that is not blank, which spares a report for each of the 17 * 77
// cells; the calling test still goes on.
void expect_frame_and_window(const Screen& s, const char* which) {
    for (int row = 2; row <= 18; ++row)
        for (int column = 3; column <= 79; ++column)
            ASSERT_TRUE(s.blank(column, row)) << which << ": text window not blank at column " << column << ", row "
                                              << row;
    // The bars begin at row 5, so above them the side columns must be as empty as the window.
    for (int row = 2; row <= 4; ++row) {
        EXPECT_TRUE(s.blank(2, row)) << which << " row " << row;
        EXPECT_TRUE(s.blank(80, row)) << which << " row " << row;
    }
    for (int row = 5; row <= 18; ++row)
        for (int column : {2, 80}) {
            EXPECT_EQ(s.ch(column, row), bar_shade(row)) << which << ": bar at column " << column << ", row " << row;
            EXPECT_EQ(s.attr(column, row), 0x18) << which << ": bar at column " << column << ", row " << row;
        }
}

// Where the shell writes its fields: column, row, width.
struct Field {
    const char* name;
    int column, row, width;
};
constexpr Field fields[] = {
    {"title", 22, 21, 19}, {"type", 53, 21, 13}, {"author", 25, 23, 15}, {"clock", 52, 23, 8}, {"number", 5, 22, 3},
};

void expect_panel(const Screen& s, const char* which) {
    // A label may stand anywhere in rows 19 to 25, but whole within one row. The column bound
    // keeps `text` from running into the next row: a label of 5 characters is last tried at column
    // 76.
    auto find = [&](const std::string& label) {
        for (int row = 19; row <= 25; ++row)
            for (int column = 1; column + int(label.size()) - 1 <= 80; ++column)
                if (s.text(column, row, int(label.size())) == label) return true;
        return false;
    };
    for (const char* label : {"TYPE\xF8", "bY\xF8", "TiME\xF8", "NAME\xF8"})
        EXPECT_TRUE(find(label)) << which << ": label " << label;
    // The fields lie clear of the labels and the decoration: black cells (the
    // number's in white on magenta) holding only sample text.
    for (const Field& f : fields)
        for (int k = 0; k < f.width; ++k) {
            int column = f.column + k;
            uint8_t a = s.attr(column, f.row);
            if (std::string(f.name) == "number") {
                EXPECT_EQ(a, 0x5F) << which << " number, column " << column;
            } else {
                // Mask 0xF0 is stricter than the one in `blank`: bit 7 must be clear as well as
                // the background.
                EXPECT_EQ(a & 0xF0, 0) << which << " " << f.name << " field, column " << column;
            }
            // Each label searched for above ends in 0xF8, so finding that character here means
            // that a label reaches into the field.
            EXPECT_NE(s.ch(column, f.row), 0xF8) << which << " " << f.name << " field, column " << column;
        }
}

TEST(ShellArt, MenuKeepsColumnOneOfRowOneAndDropsTheLastCell) {
    Screen s = menu_screen();
    // The first image byte goes to offset 2, so no draw at x = 1, y = 1 reaches this cell.
    EXPECT_EQ(s.ch(1, 1), untouched);
    EXPECT_EQ(s.attr(1, 1), untouched);
    // Cell 79 of each image row is column 1 of the next screen row.
    for (int row = 2; row <= 25; ++row) {
        // Screen row 2 takes cell 79 of image row 0, and row 25 takes it from image row 23.
        EXPECT_EQ(s.ch(1, row), art::menu_image[((row - 2) * 80 + 79) * 2]);
        // Beside the text window the wrapped cells must not show. From row 19 on they need only
        // match the image.
        if (row <= 18) {
            EXPECT_TRUE(s.blank(1, row)) << "column 1, row " << row;
        }
    }
}

TEST(ShellArt, MenuFrameWindowAndPanel) {
    Screen s = menu_screen();
    expect_frame_and_window(s, "menu");
    expect_panel(s, "menu");
    // Column 1 is left out because the draw never reaches it; an attribute still at 0xEE elsewhere
    // would mean a skipped cell.
    for (int column = 2; column <= 80; ++column) EXPECT_NE(s.attr(column, 1), untouched);
}

TEST(ShellArt, HelpFrameAndPanelMatchTheMenu) {
    Screen help = help_screen(), menu = menu_screen();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(help.ch(1, row), untouched) << "column 1 stays, row " << row;
    for (int row = 5; row <= 18; ++row)
        for (int column : {2, 80}) {
            EXPECT_EQ(help.ch(column, row), menu.ch(column, row));
            EXPECT_EQ(help.attr(column, row), menu.attr(column, row));
        }
    expect_panel(help, "help");
    // The sample texts start in the first column of the title, type and author fields and are
    // shorter than the fields, for example 13 characters in the title's 19.
    EXPECT_EQ(help.text(22, 21, 13), "What article?");
    EXPECT_EQ(help.text(53, 21, 11), "What is it?");
    EXPECT_EQ(help.text(25, 23, 13), "Who wrote it?");
}

// A heading or description: first letter 0x0D, the rest 0x05.
void expect_heading(const Screen& s, int column, int row, const std::string& text) {
    // Leaves the helper when the text is wrong, so that colours are not compared against other
    // letters.
    ASSERT_EQ(s.text(column, row, int(text.size())), text) << "row " << row;
    // Spaces are passed over because their foreground colour does not show. In "Keys:" the K must
    // be 0x0D and "eys:" 0x05.
    for (int k = 0; k < int(text.size()); ++k)
        if (text[k] != ' ') {
            EXPECT_EQ(s.attr(column + k, row), k == 0 ? 0x0D : 0x05) << "row " << row << ", column " << column + k;
        }
}

TEST(ShellArt, HelpTextsInPlaceAndColour) {
    Screen s = help_screen();
    // The copyright line: 29 characters at column 5 of row 3.
    EXPECT_EQ(s.ch(4, 3), ' ');
    // The line must fill columns 5 to 33 with a space before it and a blank after it, which fixes
    // its length at 29.
    EXPECT_NE(s.ch(5, 3), ' ');
    EXPECT_NE(s.ch(33, 3), ' ');
    EXPECT_TRUE(s.blank(34, 3));
    // The expected text is read from the screen itself, so this call checks the colours and not
    // the wording.
    expect_heading(s, 5, 3, s.text(5, 3, 29));
    expect_heading(s, 6, 5, "Keys:");
    struct Line {
        const char* key;
        const char* description;
    } lines[] = {
        {"Left and Right cursor keys", "View available articles."},
        {"Enter", "Choose this article."},
        {"Up and Down cursor keys", "One line up/down in article."},
        {"PageUp/PageDown", "One page up/down in article."},
        {"Home/End", "Beginning/end of article."},
        {"F1", "This screen. :)"},
        {"ESC", "Exit."},
    };
    for (int i = 0; i < 7; ++i) {
        int row = 6 + i;
        std::string key = lines[i].key;
        // Keys are padded to 32 characters, which puts the dash at column 44 and the description
        // at column 46. A key longer than 32 would make the unsigned subtraction wrap.
        std::string whole = key + std::string(32 - key.size(), ' ') + "- " + lines[i].description;
        ASSERT_EQ(s.text(12, row, int(whole.size())), whole);
        for (int k = 0; k < int(key.size()); ++k)
            if (key[k] != ' ') {
                EXPECT_EQ(s.attr(12 + k, row), 0x09) << "key name, row " << row;
            }
        EXPECT_EQ(s.attr(12 + 32, row), 0x0D) << "dash, row " << row;
        expect_heading(s, 12 + 34, row, lines[i].description);
        // Catches text that runs on past the expected description.
        EXPECT_TRUE(s.blank(12 + int(whole.size()), row));
    }
    // The rest of the window is blank.
    for (int row = 2; row <= 18; ++row)
        for (int column = 3; column <= 79; ++column) {
            // The upper bounds are exclusive: 29 characters from column 5 end before 34, and the 5
            // of "Keys:" from column 6 end before 11. In rows 6 to 12 the spaces between words are
            // not counted as text, so they too must have a black background.
            bool in_text = (row == 3 && column >= 5 && column < 34) || (row == 5 && column >= 6 && column < 11) ||
                           (row >= 6 && row <= 12 && column >= 12 && s.ch(column, row) != ' ');
            if (!in_text) {
                EXPECT_TRUE(s.blank(column, row)) << "column " << column << ", row " << row;
            }
        }
}

TEST(ShellArt, LogoAndFarewellCarryTheirMarks) {
    std::string logo;
    // Steps by two to take the characters and leave out the attributes.
    for (int k = 0; k < 9 * 80; ++k) logo += char(art::logo_image[k * 2]);
    EXPECT_NE(logo.find("(tm)"), std::string::npos);
    EXPECT_NE(logo.find("gL0MbA!"), std::string::npos);
    std::string bottom;
    // Row 49, counted from 0, is the last of the 50 rows.
    for (int k = 0; k < 79; ++k) bottom += char(art::farewell_image[(49 * 79 + k) * 2]);
    EXPECT_NE(bottom.find("gL0MbA!"), std::string::npos) << "the artist's signature in the bottom row";
}

// The k00L font: every printable character has a glyph of its own, and the
// Swedish letters carry their marks above the plain letter.
TEST(K00lFont, PrintableGlyphsAreDistinctAndTheSwedishLettersMarked) {
    // A glyph is 16 bytes at code * 16, so 'a' (97) starts at byte 1552. The explicit length keeps
    // zero bytes in the string.
    auto glyph = [](int code) { return std::string(reinterpret_cast<const char*>(art::k00l_font + code * 16), 16); };
    EXPECT_EQ(glyph(' '), std::string(16, '\0'));
    // Starting `b` at a + 1 compares each pair once. The space is known to be blank and these
    // glyphs are not, so it differs from them too.
    for (int a = '!'; a <= '~'; ++a) {
        EXPECT_NE(glyph(a), std::string(16, '\0')) << char(a);
        for (int b = a + 1; b <= '~'; ++b) EXPECT_NE(glyph(a), glyph(b)) << char(a) << " and " << char(b);
    }
    // The codes are those of code page 437, each paired with the plain letter that its glyph is
    // built on.
    struct Marked {
        int code;
        char base;
    } swedish[] = {{0x86, 'a'}, {0x84, 'a'}, {0x94, 'o'}, {0x8F, 'A'}, {0x8E, 'A'}, {0x99, 'O'}};
    for (const Marked& m : swedish) {
        std::string g = glyph(m.code), base = glyph(m.base);
        // Bytes 6 to 15 must equal the plain letter's, while the first six must differ, since the
        // mark stands there.
        EXPECT_EQ(g.substr(6), base.substr(6)) << std::hex << m.code << ": the letter below its mark";
        EXPECT_NE(g.substr(0, 6), base.substr(0, 6)) << std::hex << m.code << ": a mark above";
    }
}

}  // namespace
