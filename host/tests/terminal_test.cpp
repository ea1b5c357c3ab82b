// The terminal display's pure parts: the glyphs of code page 437, the cells
// made from the machine's screen, the bytes the diff renderer sends and the
// keys made from a terminal's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/term_keys.h"
#include "host/term_render.h"
#include "host/term_screen.h"

namespace pc::host {
namespace {

// ------------------------------------------------------------ glyphs
TEST(TermGlyph, ControlRangeBoxesShadesAndSwedishLettersAsAVgaShowsThem) {
    struct Case {
        uint8_t code;
        const char* utf8;
    };
    // Codes below 0x20 and 0x7F have pictures on a VGA. Sent as they are, they could act as
    // controls: 0x1B has to become an arrow here, or the terminal would take it for the start of
    // an escape sequence. 0x00 and 0xFF are blanks.
    const Case cases[] = {
        {0x00, " "},            {0x01, "\u263A"}, {0x0F, "\u263C"}, {0x1B, "\u2190"}, {'A', "A"},
        {0x7F, "\u2302"},       {0x86, "\u00E5"}, {0x84, "\u00E4"}, {0x94, "\u00F6"}, {0x8E, "\u00C4"},
        {0xB0, "\u2591"},       {0xB2, "\u2593"}, {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
        {0xDF, "\u2580"},       {0xED, "\u03C6"}, {0xF8, "\u00B0"}, {0x9F, "\u0192"}, {0xFF, " "},
    };
    for (const Case& c : cases) {
        char out[3];
        const int n = term_glyph(c.code, out);
        EXPECT_EQ(std::string(out, size_t(n)), c.utf8) << "code " << int(c.code);
    }
}

// ------------------------------------------------------------ diff renderer
TermCell cell(uint8_t ch, uint8_t r = 170, uint8_t bg = 0) { return TermCell{ch, 0, {r, r, r}, {bg, bg, bg}}; }

TermScreen screen_of(int columns, int rows) {
    TermScreen s;
    s.resize(columns, rows);
    for (TermCell& c : s.cells) c = cell(' ');
    return s;
}

// term_draw brings shown up to date as it writes, so a test's calls build on each other: what one
// sends depends on what was drawn before it.
std::string draw(TermShown& shown, const TermScreen& next) {
    std::string out;
    term_draw(shown, next, out);
    return out;
}

// A terminal that already shows `screen`, its first frame sent.
TermShown showing(const TermScreen& screen) {
    TermShown shown;
    draw(shown, screen);
    return shown;
}

TEST(TermRender, FirstFrameDrawsEveryCellAndAStillFrameSendsNothing) {
    TermScreen next = screen_of(10, 3);
    next.at(0, 0) = cell('H');
    next.at(1, 0) = cell('i');
    TermShown shown;
    const std::string first = draw(shown, next);
    EXPECT_EQ(first.rfind("\x1b[1;1H", 0), 0u) << first;
    // The terminal's pen is unknown at first, so all of it is sent: 25 for no blink, 38;2 for the
    // foreground, 48;2 for the background. Terminal positions count from 1, so row 1 here is row 2
    // there.
    EXPECT_NE(first.find("\x1b[25;38;2;170;170;170;48;2;0;0;0mHi        \x1b[2;1H"), std::string::npos) << first;
    EXPECT_NE(first.find("\x1b[3;1H"), std::string::npos);
    EXPECT_EQ(draw(shown, next), "");
    EXPECT_EQ(draw(shown, next), "");
}

TEST(TermRender, AChangedCellSendsOnlyItsRowsRun) {
    TermScreen next = screen_of(40, 5);
    TermShown shown = showing(next);
    struct Case {
        std::vector<int> columns;  // changed on row 2
        std::string expected;
    };
    // Row 2 and column 7 are 3;8 to the terminal. Between 7 and 11 lie three unchanged cells,
    // cheaper to send as blanks than the seven bytes of a move to 3;12; between 2 and 30 lie 27,
    // and the move wins. No colours are sent, since x has those of the blanks.
    const Case cases[] = {
        {{7}, "\x1b[3;8Hx"},
        {{7, 8, 9}, "\x1b[3;8Hxxx"},
        {{7, 11}, "\x1b[3;8Hx   x"},                  // a short gap is sent again
        {{2, 30}, "\x1b[3;3Hx\x1b[3;31Hx"},          // a long one is skipped
        {{39}, "\x1b[3;40Hx"},
    };
    for (const Case& c : cases) {
        TermScreen changed = next;
        for (int column : c.columns) changed.at(column, 2) = cell('x');
        EXPECT_EQ(draw(shown, changed), c.expected);
        draw(shown, next);  // back to blank
    }
}

TEST(TermRender, ThePenChangesOnlyWhatDiffersAndBlinkIsTheTerminals) {
    TermScreen next = screen_of(8, 1);
    TermShown shown = showing(next);
    TermScreen changed = next;
    changed.at(2, 0) = TermCell{'a', 0, {255, 0, 0}, {0, 0, 0}};
    changed.at(3, 0) = TermCell{'b', 1, {255, 0, 0}, {0, 0, 170}};
    EXPECT_EQ(draw(shown, changed), "\x1b[1;3H\x1b[38;2;255;0;0ma\x1b[5;48;2;0;0;170mb");
    changed.at(2, 0).ch = 'c';
    // The pen is still b's from the draw before. c needs blink off and a black background again,
    // but not the red, and the unchanged b isn't sent.
    EXPECT_EQ(draw(shown, changed), "\x1b[1;3H\x1b[25;48;2;0;0;0mc");
}

TEST(TermRender, TheCursorGoesWhereAndAsTheMachineHasIt) {
    TermScreen next = screen_of(20, 4);
    TermShown shown = showing(next);  // no cursor
    next.cursor_column = 5;
    next.cursor_row = 1;
    next.cursor_shape = cursor_underline;
    EXPECT_EQ(draw(shown, next), "\x1b[2;6H\x1b[3 q\x1b[?25h");
    EXPECT_EQ(draw(shown, next), "");
    next.cursor_column = 6;
    EXPECT_EQ(draw(shown, next), "\x1b[2;7H");
    // Drawing hides it, and puts it back after.
    next.at(0, 3) = cell('z');
    // Writing z moves the terminal's own cursor, hence the return to 2;7 although the machine's
    // cursor hasn't moved. The shape is still known and isn't sent again.
    EXPECT_EQ(draw(shown, next), "\x1b[?25l\x1b[4;1Hz\x1b[2;7H\x1b[?25h");
    next.cursor_column = -1;
    EXPECT_EQ(draw(shown, next), "\x1b[?25l");
    EXPECT_EQ(draw(shown, next), "");
}

TEST(TermRender, ANewSizeOrAnUnknownScreenDrawsEverythingAgain) {
    TermScreen next = screen_of(6, 2);
    TermShown shown = showing(next);
    // Clearing valid tells the renderer that its record of the terminal no longer holds, so even
    // equal cells are sent.
    shown.valid = false;  // after a resume, say
    const std::string again = draw(shown, next);
    EXPECT_NE(again.find("\x1b[1;1H"), std::string::npos);
    EXPECT_NE(again.find("\x1b[2;1H"), std::string::npos);
    const TermScreen larger = screen_of(8, 3);
    const std::string resized = draw(shown, larger);
    EXPECT_NE(resized.find("\x1b[3;1H"), std::string::npos);
    EXPECT_EQ(draw(shown, larger), "");
}

// ------------------------------------------------------------ cells from the screen
TextView text_view(int columns, int rows) {
    TextView v;
    v.columns = columns;
    v.rows = rows;
    v.blink_enabled = true;
    // Steps of 16 keep the colours apart and within a byte, 15 giving 240, so a test can read the
    // palette index back from a component.
    for (int i = 0; i < 16; ++i) v.colour[i][0] = v.colour[i][1] = v.colour[i][2] = uint8_t(i * 16);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) v.cells[r][c][0] = '.', v.cells[r][c][1] = 0x07;
    return v;
}

TEST(TermScreen, TextCellsTakeTheAttributeColoursBlinkAndCursor) {
    TextView v = text_view(80, 25);
    v.cells[3][4][0] = 0xDB;
    v.cells[3][4][1] = 0x9E;  // blinking yellow on blue
    v.cursor_column = 4;
    v.cursor_row = 3;
    v.cursor_start = 14;
    v.cursor_end = 15;
    TermScreen s = screen_of(100, 30);
    text_cells(v, s);
    const TermCell& c = s.at(4, 3);
    EXPECT_EQ(c.ch, 0xDB);
    EXPECT_EQ(c.blink, 1);
    EXPECT_EQ(c.fg[0], 14 * 16);
    EXPECT_EQ(c.bg[0], 1 * 16);  // bit 7 blinks; the background keeps three bits
    EXPECT_EQ(s.at(90, 3).ch, ' ');
    EXPECT_EQ(s.cursor_column, 4);
    EXPECT_EQ(s.cursor_shape, cursor_underline);

    // All four upper bits of 0x9E, 1001, now name the background, colour 9. s is used again, so
    // the blink flag and cursor shape of the first call have to be overwritten.
    v.blink_enabled = false;  // bit 7 makes a bright background
    v.cursor_start = 0;
    text_cells(v, s);
    EXPECT_EQ(s.at(4, 3).blink, 0);
    EXPECT_EQ(s.at(4, 3).bg[0], 9 * 16);
    EXPECT_EQ(s.cursor_shape, cursor_block);
}

TEST(TermScreen, AScreenLargerThanTheTerminalShowsWhatFitsAndAHint) {
    const TextView v = text_view(80, 50);
    TermScreen s = screen_of(70, 20);
    text_cells(v, s);
    EXPECT_EQ(s.at(69, 18).ch, '.');
    std::string hint;
    for (int c = 0; c < 70; ++c) hint += char(s.at(c, 19).ch);
    EXPECT_EQ(hint.rfind("Screen 80x50, terminal 70x20: make it larger (Ctrl+\\ ends)", 0), 0u) << hint;
}

TEST(TermScreen, APictureIsHalfBlocksAveragedIntoA43Rectangle) {
    // 16x12 pixels: the left half white, the right half black, row 10 red.
    Frame f;
    f.width = 16;
    f.height = 12;
    f.rgb.assign(16 * 12 * 3, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &f.rgb[size_t(y * 16 + x) * 3];
            if (y == 10) p[0] = 200;
            else if (x < 8) p[0] = p[1] = p[2] = 255;
        }
    PictureScale scale;
    // Eight columns by six half rows for 16 x 12 pixels make each half cell the average of 2 x 2
    // source pixels. The picture takes columns 2 to 9.
    TermScreen s = screen_of(12, 3);  // 3 rows hold 6 pixel rows: 8 columns of 4:3, in the middle
    picture_cells(f, scale, s);
    struct Case {
        int column, row;
        uint8_t ch, fg, bg_red, bg_green;
    };
    // 0xDF is the upper half block: foreground above, background below. Cell 2,2 has pixel rows 8
    // and 9 above, all white, and rows 10 and 11 below, red 200 and white 255: red (200 + 255) / 2
    // = 227 and green (0 + 255) / 2 = 127, rounded down. In cell 9,2 the lower half is red 200
    // over black, so 100.
    const Case cases[] = {
        {0, 0, ' ', 0, 0, 0},            // beside the picture: black
        {11, 2, ' ', 0, 0, 0},
        {2, 0, ' ', 255, 255, 255},      // both pixels white: a blank of that colour
        {2, 2, 0xDF, 255, 227, 127},     // white over red and white, averaged
        {9, 2, 0xDF, 0, 100, 0},         // black over red and black
        {9, 1, ' ', 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TermCell& cell = s.at(c.column, c.row);
        EXPECT_EQ(cell.ch, c.ch) << c.column << "," << c.row;
        if (c.ch == 0xDF) {
            EXPECT_EQ(cell.fg[0], c.fg) << c.column << "," << c.row;
        }
        EXPECT_EQ(cell.bg[0], c.bg_red) << c.column << "," << c.row;
        EXPECT_EQ(cell.bg[1], c.bg_green) << c.column << "," << c.row;
    }
}

// ------------------------------------------------------------ keys
std::vector<uint8_t> scans_of(const std::string& bytes, bool end_wait = true) {
    TermKeyParser p;
    std::vector<uint8_t> out;
    auto add = [&](const TermKey& k) {
        ScanEntry s[12];
        const int n = term_key_scans(k, s);
        // The quit key is not typed into the machine; 0xFF is this helper's own mark for it.
        if (k.kind == term_key_quit) out.push_back(0xFF);
        for (int i = 0; i < n; ++i) out.push_back(s[i].scan);
    };
    TermKey k;
    // The parser keeps its state from byte to byte and yields a key only when a byte completes
    // one, so feeding bytes singly stands for any split into reads.
    for (char b : bytes)
        if (term_key_byte(p, uint8_t(b), k)) add(k);
    // An Esc at the end may still be the start of a sequence. The timeout settles it, as silence
    // from the terminal would.
    if (end_wait && term_key_waiting(p) && term_key_timeout(p, k)) add(k);
    return out;
}

using Scans = std::vector<uint8_t>;

TEST(TermKeys, EscapeSequencesBecomeMakeAndBreakCodes) {
    struct Case {
        const char* bytes;
        Scans scans;
    };
    // A break code is the make code plus 0x80, and an E0 prefix goes before both. The modifier
    // parameter is 1 plus shift 1, alt 2 and ctrl 4: in the sequence with 1;5A the 5 means ctrl,
    // so 0x1D is pressed before Up and 0x9D releases it after.
    const Case cases[] = {
        {"\x1b[A", {0xE0, 0x48, 0xE0, 0xC8}},   {"\x1bOA", {0xE0, 0x48, 0xE0, 0xC8}},
        {"\x1b[B", {0xE0, 0x50, 0xE0, 0xD0}},   {"\x1b[C", {0xE0, 0x4D, 0xE0, 0xCD}},
        {"\x1b[D", {0xE0, 0x4B, 0xE0, 0xCB}},   {"\x1b[H", {0xE0, 0x47, 0xE0, 0xC7}},
        {"\x1b[1~", {0xE0, 0x47, 0xE0, 0xC7}},  {"\x1bOF", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"\x1b[4~", {0xE0, 0x4F, 0xE0, 0xCF}},  {"\x1b[5~", {0xE0, 0x49, 0xE0, 0xC9}},
        {"\x1b[6~", {0xE0, 0x51, 0xE0, 0xD1}},  {"\x1b[2~", {0xE0, 0x52, 0xE0, 0xD2}},
        {"\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},  {"\x1bOP", {0x3B, 0xBB}},
        {"\x1b[11~", {0x3B, 0xBB}},             {"\x1b[[A", {0x3B, 0xBB}},
        {"\x1bOS", {0x3E, 0xBE}},               {"\x1b[15~", {0x3F, 0xBF}},
        {"\x1b[17~", {0x40, 0xC0}},             {"\x1b[21~", {0x44, 0xC4}},
        {"\x1b[24~", {0x58, 0xD8}},             {"\x1b[1;5A", {0x1D, 0xE0, 0x48, 0xE0, 0xC8, 0x9D}},
        {"\x1b[1;2P", {0x2A, 0x3B, 0xBB, 0xAA}}, {"\x1b[5;3~", {0x38, 0xE0, 0x49, 0xE0, 0xC9, 0xB8}},
        {"\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},   {"\x1bOx", {0x48, 0xC8}},
        {"\x1bOp", {0x52, 0xD2}},               {"\x1bOm", {0x4A, 0xCA}},
        {"\x1bOM", {0xE0, 0x1C, 0xE0, 0x9C}},   {"\x1bOo", {0xE0, 0x35, 0xE0, 0xB5}},
    };
    // Adding 1 leaves the Esc out of the failure text, which a terminal would otherwise obey.
    for (const Case& c : cases) EXPECT_EQ(scans_of(c.bytes), c.scans) << c.bytes + 1;
}

TEST(TermKeys, CharactersControlBytesAndUtf8) {
    struct Case {
        const char* bytes;
        Scans scans;
    };
    // A terminal sends characters, not keys, so the Shift or Ctrl that a character needs is
    // pressed and released around it. The Swedish letters go by their keys on a Swedish keyboard:
    // 0x1A, 0x28 and 0x27.
    const Case cases[] = {
        {"a", {0x1E, 0x9E}},
        {"A", {0x2A, 0x1E, 0x9E, 0xAA}},
        {"1", {0x02, 0x82}},
        {" ", {0x39, 0xB9}},
        {"\r", {0x1C, 0x9C}},
        {"\t", {0x0F, 0x8F}},
        {"\x7f", {0x0E, 0x8E}},
        {"\x01", {0x1D, 0x1E, 0x9E, 0x9D}},                     // Ctrl+A
        {"\x03", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}},         // Ctrl+C is Ctrl+Break
        {"\x1c", {0xFF}},                                       // Ctrl+\ ends the run
        {"\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},                    // Alt+x
        {"\xc3\xa5", {0x1A, 0x9A}},
        {"\xc3\xa4", {0x28, 0xA8}},
        {"\xc3\xb6", {0x27, 0xA7}},
        {"\xc3\x85", {0x2A, 0x1A, 0x9A, 0xAA}},
        {"\xe2\x82\xac", {}},                                   // no euro sign in the code page
    };
    for (const Case& c : cases) EXPECT_EQ(scans_of(c.bytes), c.scans) << c.bytes;
}

TEST(TermKeys, TheTypedCharacterRidesOnTheMakeCode) {
    struct Case {
        const char* bytes;
        uint8_t character;
    };
    // Swedish letters come in code page 437, not as UTF-8: å is 0x86. The arrow and the Alt
    // combination type no character, so theirs is 0.
    const Case cases[] = {{"a", 'a'}, {"A", 'A'}, {"\xc3\xa5", 0x86}, {"\xc3\xa4", 0x84}, {"\xc3\xb6", 0x94},
                          {"\x1bOx", '8'}, {"\x1b[A", 0}, {"\x1bx", 0}};
    for (const Case& c : cases) {
        TermKeyParser p;
        TermKey k{};
        bool got = false;
        for (const char* b = c.bytes; *b; ++b) got = term_key_byte(p, uint8_t(*b), k);
        ASSERT_TRUE(got) << c.bytes;
        ScanEntry s[12];
        const int n = term_key_scans(k, s);
        // 0xEE is none of the expected values, so a make code that doesn't turn up fails the test.
        // Break codes have bit 7 set and don't match k.scan.
        uint8_t character = 0xEE;
        for (int i = 0; i < n; ++i)
            if (s[i].scan == k.scan) character = s[i].character;
        EXPECT_EQ(character, c.character) << c.bytes;
    }
}

TEST(TermKeys, ALoneEscWaitsAndSplitReadsMakeOneKey) {
    TermKeyParser p;
    TermKey k;
    EXPECT_FALSE(term_key_byte(p, 0x1B, k));
    EXPECT_TRUE(term_key_waiting(p));
    // The rest of the sequence in the next read: one Up, no Esc.
    EXPECT_FALSE(term_key_byte(p, '[', k));
    EXPECT_FALSE(term_key_byte(p, '1', k));
    EXPECT_TRUE(term_key_byte(p, 'A', k));
    EXPECT_EQ(k.scan, 0x48);
    EXPECT_FALSE(term_key_waiting(p));
    // Nothing after it: the wait ends in the Esc key.
    EXPECT_FALSE(term_key_byte(p, 0x1B, k));
    ASSERT_TRUE(term_key_timeout(p, k));
    EXPECT_EQ(k.scan, 0x01);
    EXPECT_EQ(k.modifiers, 0);
    EXPECT_FALSE(term_key_waiting(p));
    // Two Esc keys in one read: both come.
    EXPECT_EQ(scans_of("\x1b\x1b"), (Scans{0x01, 0x81, 0x01, 0x81}));
    // The second Esc proves that the first was a key by itself. It then starts the sequence, and
    // the result is Esc and Up, not Alt+Up.
    EXPECT_EQ(scans_of("\x1b\x1b[A"), (Scans{0x01, 0x81, 0xE0, 0x48, 0xE0, 0xC8}));
    // A UTF-8 letter split over two reads.
    EXPECT_EQ(scans_of(std::string("\xc3") + "\xa5"), (Scans{0x1A, 0x9A}));
}

TEST(TermKeys, UnknownAndBrokenSequencesAreIgnoredAndWhatFollowsStillCounts) {
    // Every entry ends in a, and only that a may come out: the parser has to swallow a sequence up
    // to its last byte, even one that is too long, or the rest of it would be typed. The split
    // literals stop the hex escape from taking the a as another digit.
    const char* cases[] = {
        "\x1b[99~a",                      // no such key
        "\x1b[?1;2ca",                    // a terminal's answer to a query
        "\x1b[<0;5;5Ma",                  // a mouse report
        "\x1bOXa",                        // keypad '='
        "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18~a",  // too long
        "\x1b[200~a",                     // bracketed paste start
        "\xa5" "a",                       // a stray continuation byte
        "\xc3" "a",                       // UTF-8 cut short
    };
    for (const char* c : cases) EXPECT_EQ(scans_of(c), (Scans{0x1E, 0x9E})) << c + 1;
}

}  // namespace
}  // namespace pc::host
