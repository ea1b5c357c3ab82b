// mkintro: the folder written back from an intro makes the same intro again,
// the scroll text's notation holds every byte, and each kind of bad input is
// refused with its place, writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/mkintro/text_notation.h"

namespace fs = std::filesystem;
using pc::testing::read_bytes;
using pc::testing::run_command;
using pc::testing::TempDir;

namespace {

// Runs the tool with its error output folded in, so `output` holds the messages. The arguments are
// not quoted, so no path may hold a blank.
pc::testing::PcrunResult mkintro(const std::string& arguments) {
    return run_command(std::string(MKINTRO) + " " + arguments + " 2>&1");
}

// The program is named outright, so mkintro does not look for scrintro in its own directory;
// --quiet leaves `output` for complaints.
std::string make_args(const std::string& dir, const std::string& output) {
    return std::string("--quiet --program ") + SCRINTRO + " " + dir + " " + output;
}

// Takes each intro apart into a folder, makes an intro of that folder and compares all bytes. The
// new one is attached to SCRINTRO, so the test can hold only while both intros carry that same
// program.
TEST(MkintroRoundTrip, ExtractThenMakeGivesTheSameProgramBytes) {
    const TempDir tmp("mkintro_round");
    // The build's intro, and one made from a folder of other files and settings.
    ASSERT_EQ(mkintro(make_args(NEW_INTRO, tmp.file("new.041"))).code, 0);
    for (const std::string& intro : {std::string(MAGAZINE_DIR) + "/glomba.041", tmp.file("new.041")}) {
        SCOPED_TRACE(intro);
        const std::string folder = tmp.file(fs::path(intro).filename().string() + ".folder");
        const auto extracted = mkintro("--extract " + intro + " " + folder);
        ASSERT_EQ(extracted.code, 0) << extracted.output;
        for (const char* name : {"picture.png", "font.png", "glyphs.txt", "text.txt", "end_screen.art", "settings.txt"})
            EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
        const auto made = mkintro(make_args(folder, tmp.file("again")));
        ASSERT_EQ(made.code, 0) << made.output;
        EXPECT_EQ(read_bytes(tmp.file("again")), read_bytes(intro));
    }
}

// Writes each text in the notation, parses that and expects the same bytes. No case ends in a zero
// byte, because write_scroll_text drops those.
TEST(MkintroRoundTrip, TheNotationHoldsEveryByteOfAText) {
    std::string every;  // every byte value, commands with their operands
    for (int b = 1; b < 256; ++b) every += char(b);
    // Texts that hold a zero byte are built with an explicit length, as a plain literal would stop
    // at it. The split after \x03 keeps the A from being read as another hex digit. In the case of
    // 96 x's the line is already full when the '#' comes, so it lands first on a new line and must
    // be written {char 35}.
    const std::string cases[] = {
        "plain text",
        "  spaces at the start and the end  ",
        "# not a comment{{ and } braces",
        std::string(96, 'x') + "# not a comment where a long line breaks",
        std::string("\xFA\x0A\x0E\x03" "A\xFB\xFC\xFD\x00\x10\x20\xF2\xF3\xE7", 14),
        std::string("a\0b", 3) + std::string(200, 'x') + std::string(100, ' ') + "y",
        every,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string notation = mkintro::write_scroll_text(reinterpret_cast<const uint8_t*>(text.data()),
                                                                int(text.size()));
        mkintro::ParsedText parsed;
        mkintro::Problems problems;
        // The message is evaluated only when the assertion fails, so at(0) is not reached with an
        // empty list on success.
        ASSERT_TRUE(mkintro::parse_scroll_text(notation, "text.txt", parsed, problems)) << problems.list.at(0);
        EXPECT_EQ(std::string(parsed.bytes.begin(), parsed.bytes.end()), text) << notation;
        for (const std::string& line : mkintro::split_lines(notation))
            EXPECT_TRUE(line.empty() || (line.front() != ' ' && line.back() != ' ')) << "blanks at a line's ends: " << line;
    }
}

// A screen of 40 x 25 where 80 x 25 is needed. It must stand before `refusals`, which keeps its
// c_str(): these objects are initialised in the order they stand in, and the string must not
// change afterwards.
const std::string small_screen =
    [] {
        std::string art = "name: end_screen\nsize: 40x25\nchars:\n";
        for (int row = 0; row < 25; ++row) art += "forty columns\n";
        return art + "colours:\n" + std::string(25, '\n');
    }();

// One bad input each: the file it is in, what it holds, the message expected.
struct Refusal {
    // The content replaces this one file in a copy of NEW_INTRO; the others stay as they are,
    // which is where numbers such as the start speed 2 and the glyph width 8 come from.
    const char* file;
    const char* content;
    const char* message;  // after "DIR/"
};

// Each content must cause exactly one problem, since the test looks for that count. Some of the
// sums: 3999 spaces and N fill the 4000 bytes and E is one too many; seven {faster} take speed 2
// to 9 with glyphs 8 wide; a glyph 8 wide at 315 ends at 323; 8 rows from row 193 end at 201; and
// 0-158 is 159 tiles.
const Refusal refusals[] = {
    {"text.txt", "N{push 10 10 0}{pop}{restart}\n", "text.txt:1: {push 10 10 ...}: the range's end must be above its first colour"},
    {"text.txt", "N\n{copy 20 12 0}{restart}\n", "text.txt:2: {copy 20 12 ...}: the range's end must be above its first colour"},
    {"text.txt", "N{copy 0 10 250}{restart}\n", "text.txt:1: {copy 0 10 250}: the colours would run past 255"},
    {"text.txt", "N{push 250 300 0}{restart}\n", "text.txt:1: {push}: \"300\" is not a colour from 0 to 255 (colours past 255 do not exist)"},
    {"text.txt", "N\n\n{faster}{faster}{faster}{faster}{faster}{faster}{faster}N{restart}\n",
     "text.txt:3: {faster} makes the speed 9, which leaves the strip (at most 8, the glyph width)"},
    {"text.txt", "N{slower}{slower}{slower}N{restart}\n", "text.txt:1: {slower} at speed 0"},
    {"text.txt", "N{faster}N\n{restart}\n", "text.txt:2: the speed is 3 at {restart} but starts at 2: round after round it would leave the strip"},
    {"text.txt", "{spaces 3999}\nNE{restart}\n", "text.txt:2: the text runs past its 4000 bytes here"},
    {"text.txt", "NEW\nNOW{restart}\n", "text.txt:2: O has no glyph in glyphs.txt"},
    {"text.txt", "N{pop}{restart}\n", "text.txt:1: {pop} with no colour range pushed"},
    {"text.txt", "N{push 1 5 0}{restart}\n", "text.txt:1: 1 colour ranges still pushed at {restart}: round after round they would overflow the 20 places of the stack"},
    {"text.txt", "NEW NEW\n", "text.txt:1: the text has no {restart}: past its end the intro would show the zeros that fill its 4000 bytes"},
    {"text.txt", "# only a restart\n{restart}N\n", "text.txt:2: {restart} before any character: the strip would never move on"},
    {"text.txt", "N{jump 3}{restart}\n", "text.txt:1: {jump} is no command (restart, faster, slower, push A B D, pop restore, pop, copy A B C, spaces N, char N)"},
    {"text.txt", "N{char 231}{restart}\n", "text.txt:1: {char 231} is the command byte of {restart}; write the command by its name"},
    {"glyphs.txt", "size 8 8\nat 0 0 NEW!\nat 315 0 {char 32}\n", "glyphs.txt:3: the glyph of {char 32} at 315 0 runs off the 320 x 200 sheet"},
    {"glyphs.txt", "size 100 100\nat 0 0 NEW!\n", "glyphs.txt:1: glyphs of 100 x 100 do not fit the strip: (320 + width) x height is at most 18500"},
    {"glyphs.txt", "size 8 8\nat 0 0 NEW\nat 24 0 E\n", "glyphs.txt:3: E has its glyph already (line 2)"},
    {"settings.txt", "speed 9\n", "settings.txt:1: speed 9 leaves the strip (at most 8, the glyph width)"},
    {"settings.txt", "\nshow_tiles 159*0 200\n", "settings.txt:2: show_tiles: tile 200 lies off the screen (tiles are 0 to 159)"},
    {"settings.txt", "exit_tiles 0-158\n", "settings.txt:1: exit_tiles: gives 159 tiles; the order has 160"},
    {"settings.txt", "scroller 0 193\n", "settings.txt:1: the strip's 8 rows from row 193 run off the screen"},
    {"settings.txt", "show_effect sideways\n", "settings.txt:1: show_effect takes at_once, fade, tiles, rise, or a number from 0 to 255"},
    {"settings.txt", "exit_step 0\n", "settings.txt:1: exit_step takes a number from 1 to 400"},
    {"settings.txt", "speed 1\nspeed 2\n", "settings.txt:2: speed is set twice"},
    {"settings.txt", "colour red\n", "settings.txt:1: \"colour\" is no setting"},
    {"end_screen.art", small_screen.c_str(), "end_screen.art:1: the end screen is 40x25; it must be 80x25"},
};

// Every refusal gets a fresh directory with its own copy of the folder, so no bad file is left for
// the next.
TEST(MkintroRefuses, EachBadInputWithItsPlaceAndWritesNothing) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        const TempDir tmp("mkintro_refuse");
        const std::string dir = tmp.file("intro");
        fs::copy(NEW_INTRO, dir);
        tmp.write(std::string("intro/") + r.file, r.content);
        const auto run = mkintro(make_args(dir, tmp.file("out.041")));
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.output.find(dir + "/" + r.message + "\n"), std::string::npos) << run.output;
        // With more than one the tool writes "problems", so this fails on extra complaints.
        EXPECT_NE(run.output.find("nothing written: 1 problem in"), std::string::npos) << "only that one: " << run.output;
        // Looks at all entries and not only out.041, so a leftover under another name is noticed
        // too.
        for (const auto& e : fs::directory_iterator(tmp.path()))
            EXPECT_EQ(e.path().filename(), "intro") << "nothing written beside the folder";
    }
}

// One folder is broken and mended step by step, so the order matters: each part counts on the
// folder being whole again after the one before.
TEST(MkintroRefuses, PicturesFilesAndProgramsThatDoNotServe) {
    const TempDir tmp("mkintro_refuse");
    const std::string dir = tmp.file("intro");
    fs::copy(NEW_INTRO, dir);
    fs::copy_file(dir + "/picture.png", tmp.file("picture.png"));
    // A picture that is not 320 x 200 indexed (here: a text).
    tmp.write("intro/picture.png", "not a picture");
    auto run = mkintro(make_args(dir, tmp.file("out.041")));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find(dir + "/picture.png: not a PNG file"), std::string::npos) << run.output;
    fs::copy_file(tmp.file("picture.png"), dir + "/picture.png", fs::copy_options::overwrite_existing);
    // A missing file.
    fs::remove(dir + "/text.txt");
    run = mkintro(make_args(dir, tmp.file("out.041")));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find(dir + "/text.txt: cannot read"), std::string::npos) << run.output;
    // The tool reads the folder before it looks at the program, so the text must be back before
    // the program's own messages can show.
    fs::copy_file(std::string(NEW_INTRO) + "/text.txt", dir + "/text.txt");
    // An intro given as the program to attach to, and a program that is not there.
    run = run_command(std::string(MKINTRO) + " --program " + MAGAZINE_DIR + "/glomba.041 " + dir + " " +
                      tmp.file("out.041") + " 2>&1");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("carries data already"), std::string::npos) << run.output;
    run = run_command(std::string(MKINTRO) + " --program " + tmp.file("none") + " " + dir + " " + tmp.file("out.041") +
                      " 2>&1");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("cannot read the scrintro program"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp.file("out.041")));
    // --extract from a program that carries nothing.
    run = mkintro(std::string("--extract ") + SCRINTRO + " " + tmp.file("back"));
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("carries no intro"), std::string::npos) << run.output;
    // The carried data is looked for before extract_folder is called, so the directory is not
    // made.
    EXPECT_FALSE(fs::exists(tmp.file("back")));
}

}  // namespace
