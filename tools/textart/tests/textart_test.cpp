// The text-art converter: the code page 437 table, the .art and .font
// readers with their errors, the writer's round trip, the command line and
// the tables that add_text_art builds.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "art/sample_art.h"
#include "machine/test_support.h"
#include "textart.h"

namespace {

using textart::Art;
using textart::Error;

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        char32_t c = textart::unicode_from_cp437(uint8_t(b));
        // With 256 distinct glyphs here and each one leading back to its byte below, the two
        // functions are exact inverses over the whole byte range. Writing a dump as text and
        // reading it back depends on that.
        EXPECT_TRUE(seen.insert(c).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(textart::cp437_from_unicode(c), b);
    }
}

TEST(Cp437, GlyphsAsAVgaShowsThem) {
    struct Case {
        int byte;
        char32_t glyph;
    } cases[] = {
        {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x07, U'•'}, {0x08, U'◘'}, {0x0A, U'◙'}, {0x0D, U'♪'},
        {0x0F, U'☼'}, {0x10, U'►'}, {0x13, U'‼'}, {0x14, U'¶'}, {0x15, U'§'}, {0x16, U'▬'}, {0x17, U'↨'},
        {0x1A, U'→'}, {0x1B, U'←'}, {0x1C, U'∟'}, {0x1D, U'↔'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0x20, U' '},
        {0x7E, U'~'}, {0x7F, U'⌂'}, {0x84, U'ä'}, {0x86, U'å'}, {0x8E, U'Ä'}, {0x8F, U'Å'}, {0x94, U'ö'},
        {0x99, U'Ö'}, {0x9F, U'ƒ'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'}, {0xC9, U'╔'},
        {0xCD, U'═'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'}, {0xED, U'φ'},
        {0xF8, U'°'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFB, U'√'}, {0xFC, U'ⁿ'}, {0xFD, U'²'}, {0xFE, U'■'},
        {0xFF, 0x00A0},
    };
    // These values are fixed by hand and checked in both directions, since a table with two
    // entries swapped would still pass the test above. FFh must be the no-break space, or it would
    // share its character with the blank at 20h.
    for (const Case& c : cases) {
        EXPECT_EQ(textart::unicode_from_cp437(uint8_t(c.byte)), c.glyph) << "byte " << c.byte;
        EXPECT_EQ(textart::cp437_from_unicode(c.glyph), c.byte) << "byte " << c.byte;
    }
}

TEST(Cp437, LookAlikesAreReadAndOthersRefused) {
    // Greek beta and mu are accepted on reading only: the bytes E1h and E6h turn back into ß and
    // the micro sign, as the cases above require.
    EXPECT_EQ(textart::cp437_from_unicode(U'β'), 0xE1);
    EXPECT_EQ(textart::cp437_from_unicode(U'μ'), 0xE6);
    // Control characters are refused although bytes 00h, 01h and 09h have glyphs: such a byte must
    // be written as its picture, for instance ☺ for 01h.
    for (char32_t c : {U'\t', char32_t(1), U'€', U'ø', U'🎄', char32_t(0)})
        EXPECT_EQ(textart::cp437_from_unicode(c), -1) << unsigned(c);
}

const char* header = "name: pic\nsize: 4x2\ndefault: 07\nlegend:\na 1F\n";

TEST(ArtFile, ShortRowsArePaddedAndColoursDefault) {
    Art art = textart::parse_art(std::string(header) + "chars:\n█\n\ncolours:\na\n\n", "pic.art");
    ASSERT_EQ(art.rows, 2);
    ASSERT_EQ(art.columns, 4);
    // The one █ takes letter a, 1Fh, from the legend. The three cells after it and the whole blank
    // second row become blanks in the default colour 07h.
    std::vector<uint8_t> want = {0xDB, 0x1F, ' ', 7, ' ', 7, ' ', 7, ' ', 7, ' ', 7, ' ', 7, ' ', 7};
    EXPECT_EQ(art.cells, want);
}

TEST(ArtFile, HeaderCommentsCrlfAndArtRowsThatLookLikeComments) {
    // Starts with a byte order mark and ends its lines with CR LF; neither may reach the cells. A
    // # opens a comment in the header, in the legend and after the picture rows, but in the first
    // picture row it is a character to draw.
    std::string text =
        "\xEF\xBB\xBF# drawn by hand\r\nname: pic   # the table\r\nsize: 4x2\r\ndefault: 1E\r\nlegend:\r\n"
        "# letters:\r\nx 4F  # red\r\nchars:\r\n# ░\r\n ▓ \r\n\r\n# after the rows\r\ncolours:\r\nx x\r\n  x\r\n";
    Art art = textart::parse_art(text, "pic.art");
    // The colour rows are laid over the characters by column: "x x" colours cells 0 and 2 of the
    // first row, and "  x" colours the blank in column 2 of the second. A blank colour cell means
    // the default 1Eh.
    std::vector<uint8_t> want = {'#', 0x4F, ' ', 0x1E, 0xB0, 0x4F, ' ', 0x1E,
                                 ' ', 0x1E, 0xB2, 0x1E, ' ', 0x4F, ' ', 0x1E};
    EXPECT_EQ(art.cells, want);
}

TEST(ArtFile, FaultsNameTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* place;
        const char* message;
    } cases[] = {
        {"unmappable character", std::string(header) + "chars:\nab€\n\ncolours:\n\n\n", "pic.art:7:3:",
         "U+20AC"},
        {"tab", std::string(header) + "chars:\n\tx\n\ncolours:\n\n\n", "pic.art:7:1:", "no code page 437"},
        {"row too long", std::string(header) + "chars:\nabcde\n\ncolours:\n\n\n", "pic.art:7:5:", "allows 4"},
        {"too few rows", std::string(header) + "chars:\nab\ncolours:\n\n\n", "pic.art:8:1:", "has 1 rows"},
        {"too many rows", std::string(header) + "chars:\na\nb\nc\ncolours:\n\n\n", "pic.art:9:1:",
         "more than 2 rows"},
        {"too few colour rows", std::string(header) + "chars:\na\nb\ncolours:\na\n", "pic.art:11:1:",
         "\"colours:\" has 1 rows"},
        {"too many colour rows", std::string(header) + "chars:\na\nb\ncolours:\na\na\na\n", "pic.art:12:1:",
         "more than 2 rows"},
        {"colour row too long", std::string(header) + "chars:\na\nb\ncolours:\naaaaa\n\n", "pic.art:10:5:",
         "allows 4"},
        {"unknown colour letter", std::string(header) + "chars:\na\nb\ncolours:\n\n aq\n", "pic.art:11:3:",
         "unknown colour letter U+0071 'q'"},
        {"no colours", std::string(header) + "chars:\na\nb\n", "pic.art:9:1:", "ends before \"colours:\""},
        {"bad size", "name: pic\nsize: 80*25\nchars:\n", "pic.art:2:1:", "COLUMNSxROWS"},
        {"no size", "name: pic\nchars:\n", "pic.art:2:1:", "no \"size:\""},
        {"bad name", "name: 3d\n", "pic.art:1:1:", "identifier"},
        {"bad legend", "name: p\nsize: 1x1\nlegend:\na 1G\n", "pic.art:4:1:", "legend line"},
        {"twice in legend", "name: p\nsize: 1x1\nlegend:\na 1F\na 07\n", "pic.art:5:1:", "defined twice"},
        {"bad UTF-8", std::string(header) + "chars:\nab\xC3(\n\ncolours:\n\n\n", "pic.art:7:3:", "UTF-8"},
        {"stray header line", "name: p\ncolour: 07\n", "pic.art:2:1:", "unknown header line"},
    };
    for (const Case& c : cases) {
        try {
            textart::parse_art(c.text, "pic.art");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind(c.place, 0), 0u) << c.what << ": " << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        }
    }
}

// Every character byte and many attributes, more than the plain letters.
Art every_cell() {
    Art art;
    art.name = "dump";
    art.columns = 80;
    art.rows = 25;
    // As 7 and 256 have no common factor, any 256 cells in a row hold each character byte once.
    // Every seventh cell has attribute 07h, 286 of the 2000, while the others spread over 0 to
    // 250; this makes 07h by far the most common.
    for (int k = 0; k < 80 * 25; ++k) {
        art.cells.push_back(uint8_t(k * 7));
        art.cells.push_back(uint8_t(k % 7 == 0 ? 0x07 : (k * 13) % 251));
    }
    return art;
}

TEST(ArtFile, DumpToArtToCellsGivesTheSameCells) {
    Art art = every_cell();
    // Only the character bytes are blanked. The attributes of these ten cells still differ, so the
    // colour rows have to bring them back even where the text row is cut short.
    for (int c = 70; c < 80; ++c) art.cells[(24 * 80 + c) * 2] = ' ';  // trailing blanks, dropped in the text
    std::string text = textart::write_art(art);
    Art back = textart::parse_art(text, "dump.art");
    EXPECT_EQ(back.name, "dump");
    EXPECT_EQ(back.rows, 25);
    EXPECT_EQ(back.columns, 80);
    EXPECT_EQ(back.cells, art.cells);
    EXPECT_NE(text.find("default: 07\n"), std::string::npos);  // the most common attribute
}

TEST(ArtFile, ADumpRowThatReadsAsTheColourHeaderComesBack) {
    // A screen showing "colours:" (or "  colours:  ") at the start of a row.
    for (const std::string row : {"colours:", "  colours:  "}) {
        Art art;
        art.name = "dump";
        art.columns = 12;
        art.rows = 3;
        art.cells.assign(12 * 3 * 2, 0);
        for (int k = 0; k < 12 * 3; ++k) {
            // The text goes into the middle row of three. "colours:" is filled up with x to 12
            // columns, while the padded form takes exactly the 12. A reader that took this row for
            // the section header would find one picture row where three are declared.
            art.cells[k * 2] = k / 12 == 1 && k % 12 < int(row.size()) ? uint8_t(row[k % 12]) : uint8_t('x');
            art.cells[k * 2 + 1] = uint8_t(k % 3 ? 0x07 : 0x1F);
        }
        Art back = textart::parse_art(textart::write_art(art), "dump.art");
        EXPECT_EQ(back.rows, 3) << row;
        EXPECT_EQ(back.cells, art.cells) << row;
    }
}

textart::Font sample_font() {
    textart::Font font;
    font.name = "f";
    // The k / 16 term adds the glyph's code and keeps the glyphs apart. Without it the pattern
    // repeats every 256 bytes, so glyphs 00h and 10h would be the same and a mix-up between them
    // would go unseen. With it the first rows step by 81 from glyph to glyph, and no two of the
    // 256 agree.
    for (int k = 0; k < 256 * 16; ++k) font.glyphs.push_back(uint8_t(k * 37 + k / 16));
    return font;
}

TEST(FontSheet, WrittenSheetReadsBack) {
    textart::Font font = sample_font();
    textart::Font back = textart::parse_font(textart::write_font(font), "f.font");
    EXPECT_EQ(back.name, "f");
    EXPECT_EQ(back.glyphs, font.glyphs);
}

TEST(FontSheet, FaultsNameTheirPlace) {
    std::string good = textart::write_font(sample_font());
    // Changes the first match only. The text looked for must occur in the sheet: if find gives
    // npos, replace throws std::out_of_range and the test ends there.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Lines: 1 name, then for glyph g: blank, "glyph", 16 rows (18 lines each).
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"missing glyph", good.substr(0, good.find("\nglyph FF")), "glyph FF is missing"},
        {"twice", replaced("glyph 41", "glyph 40"), "glyph 40 is given twice"},
        {"bad pixel", replaced("\nglyph 00\n", "\nglyph 00\nx"), "'#' (set) or '.' (clear)"},
        {"no name", good.substr(good.find('\n')), "begins with \"name:\""},
        {"bad code", replaced("glyph 41", "glyph 4G"), "glyph XX"},
    };
    for (const Case& c : cases) {
        try {
            textart::parse_font(c.text, "f.font");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            // Unlike the .art cases, these pin down the message and the file name but not the line
            // and column.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("f.font:", 0), 0u) << c.what;
        }
    }
}

TEST(GeneratedTable, HoldsTheCellsOfTheArtFile) {
    // Checked when the test is compiled: the counts must be constants in the generated header, and
    // the table must be declared there with its full size, since sizeof needs the complete array
    // type.
    static_assert(art::sample_art_rows == 3 && art::sample_art_columns == 6);
    static_assert(sizeof art::sample_art == 3 * 6 * 2);
    const uint8_t* row0 = art::sample_art;
    EXPECT_EQ(row0[0], 0xC9);
    EXPECT_EQ(row0[1], 0x1F);
    EXPECT_EQ(row0[8], 0x01);   // ☺ in a blank colour cell: the default
    EXPECT_EQ(row0[9], 0x07);
    EXPECT_EQ(row0[10], ' ');   // padding, with the colour letter b
    EXPECT_EQ(row0[11], 0x4E);
    // One row is 6 cells of 2 bytes, so the second starts at byte 12; even indexes are characters
    // and odd ones attributes.
    const uint8_t* row1 = art::sample_art + 12;
    EXPECT_EQ(row1[0], '#');
    EXPECT_EQ(row1[2], 0x84);
    EXPECT_EQ(row1[4], 0xF8);
    EXPECT_EQ(row1[1], 0x4E);
    EXPECT_EQ(row1[3], 0x07);
    // Third row, fourth cell: two rows of 12 bytes, then three cells of 2.
    EXPECT_EQ(art::sample_art[2 * 12 + 6], 0xDB);
}

// The command line, as the build and an editor run it.
struct CommandLine : ::testing::Test {
    // Must be declared before dir, whose initializer calls folder.path(); members are built in the
    // order of their declaration. Each test gets a fixture of its own, and with it its own folder
    // object.
    pc::testing::TempDir folder{"textart_test"};
    std::string dir = folder.path() + "/";
    std::string output;  // standard output and error of the last run

    int textart(const std::string& args) {
        pc::testing::PcrunResult run = pc::testing::run_command(std::string(TEXTART) + " " + args);
        output = run.output;
        return run.code;
    }
    std::string stderr_text() { return output; }
    static std::string read(const std::string& path) { return pc::testing::read_file(path); }
    static void write(const std::string& path, const std::string& data) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the tool is run on it.
        std::ofstream(path, std::ios::binary) << data;
    }
};

TEST_F(CommandLine, FaultyArtFailsWithItsPlace) {
    write(dir + "bad.art", std::string("name: bad\nsize: 4x2\nchars:\nab€\n\ncolours:\n\n\n"));
    EXPECT_NE(textart(dir + "bad.art --header " + dir + "bad.h --source " + dir + "bad.cpp"), 0);
    EXPECT_NE(stderr_text().find("bad.art:4:3:"), std::string::npos) << stderr_text();
    EXPECT_EQ(read(dir + "bad.h"), "");  // nothing written
}

TEST_F(CommandLine, NameMustMatchTheFile) {
    // The file reads well by itself, one blank cell in the default colour, so the name is the only
    // thing left to fail on.
    write(dir + "other.art", "name: pic\nsize: 1x1\nchars:\n\ncolours:\n\n");
    EXPECT_NE(textart("--check " + dir + "other.art"), 0);
    EXPECT_NE(stderr_text().find("differs from the file name"), std::string::npos);
}

TEST_F(CommandLine, ScreenDumpToArtAndBack) {
    Art art = every_cell();
    write(dir + "screen.bin", std::string(art.cells.begin(), art.cells.end()));
    // The name has to be "screen", like the output file, because --to-dump loads the art with the
    // check of name against file name. The columns are left at the default 80, which makes 25 rows
    // of the 4000 bytes.
    ASSERT_EQ(textart("--from-dump " + dir + "screen.bin --name screen --output " + dir + "screen.art"), 0)
        << stderr_text();
    ASSERT_EQ(textart("--to-dump " + dir + "screen.back " + dir + "screen.art"), 0) << stderr_text();
    // Compares the bytes of the two dumps, so a fault in writing or reading shows up even if it
    // alters a single attribute.
    EXPECT_EQ(read(dir + "screen.back"), std::string(art.cells.begin(), art.cells.end()));
}

TEST_F(CommandLine, DumpOfNoWholeRowsIsRefused) {
    // One byte more than a full row of 80 cells, the smallest excess there can be. The name is a
    // good identifier, so the size is what gets refused.
    write(dir + "odd.bin", std::string(161, 'x'));
    EXPECT_NE(textart("--from-dump " + dir + "odd.bin --name odd"), 0);
    EXPECT_NE(stderr_text().find("no whole number"), std::string::npos);
}

}  // namespace
