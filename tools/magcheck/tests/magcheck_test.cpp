// magcheck on a small sound magazine with one entry of each kind, and on
// copies with one fault each and with all of them at once: every fault is
// reported on its line, in line order, and the exit code tells.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fliplay/tests/fli_bytes.h"
#include "machine/test_support.h"

namespace fs = std::filesystem;
using pc::testing::TempDir;

namespace {

// One entry as its four catalogue lines, in this order. The author is a number counted from 1 into
// the list of authors. The numbers are kept as text so that a fault can put "two" or "5" in their
// place.
struct Entry {
    std::string title, file, author, type;
};

// The catalogue as lines, and the folder's files besides it.
struct Magazine {
    std::string first = "Test issue";
    std::vector<std::string> authors{"Tarvolo", "Brummel"};
    std::vector<Entry> entries{
        {"Article", "A.TXT", "1", "0"},      // lines 5 to 8
        {"Picture", "P.PIC", "2", "2"},      // 9 to 12
        {"Animation", "A.FLI", "1", "4"},    // 13 to 16
        {"Program", "PROG.EXE", "2", "3"},   // 17 to 20
        {"Batch", "RUN.BAT", "1", "3"},      // 21 to 24
        {"Text art", "B.TXT", "2", "1"},     // 25 to 28
    };
    std::vector<std::string> after;  // lines after the last entry
    bool end_line = true;
};

// Ends each line with CR LF and the whole text with Ctrl-Z, the DOS mark for the end of a text
// file. An empty string in the list still gives a line of its own, which the fault with an empty
// line after the last entry needs.
std::string dos_text(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out + '\x1A';
}

// Puts the parts in the order the shell reads them. With end_line false the entries follow the
// authors directly, and nothing separates the two any more.
std::vector<std::string> catalogue_lines(const Magazine& m) {
    std::vector<std::string> lines{m.first};
    lines.insert(lines.end(), m.authors.begin(), m.authors.end());
    if (m.end_line) lines.push_back("[END]");
    for (const Entry& e : m.entries) lines.insert(lines.end(), {e.title, e.file, e.author, e.type});
    lines.insert(lines.end(), m.after.begin(), m.after.end());
    return lines;
}

// A sound picture of 10 + 768 + 64000 = 64778 bytes. The palette bytes are taken modulo 64 to stay
// within 0 to 63; the pixels may hold any byte, so they get a running pattern.
std::string picture() {
    std::string p(64778, '\0');
    for (size_t i = 10; i < 778; ++i) p[i] = char(i % 64);
    for (size_t i = 778; i < p.size(); ++i) p[i] = char(i * 7);
    return p;
}

std::string bytes_of(const fli_test::Bytes& b) { return std::string(b.begin(), b.end()); }

// Two frames: black, then a copy of a picture; the ring frame black again.
std::string animation() {
    using namespace fli_test;
    // A full screen of 320 x 200 = 64000 pixels, all of colour 3. The header below says 2 frames
    // though three follow, because the ring frame is not counted in it.
    Bytes copy(64000, 3);
    return bytes_of(cat({file_header(2, 5), frame({chunk(13, {})}), frame({chunk(16, copy)}), frame({chunk(13, {})})}));
}

// The four bytes that open an ELF file, then zeros up to 64 bytes. The literal is in two pieces
// because the E is a hexadecimal digit too and would be drawn into the \x escape.
std::string program() { return std::string("\x7f" "ELF", 4) + std::string(60, '\0'); }

// The loader refuses a program without execute permission, so the bits are set here. A file
// written with dir.write alone serves the fault about a program that is not executable.
void write_program(const TempDir& dir, const std::string& name) {
    dir.write(name, program());
    fs::permissions(dir.file(name), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Writes a folder magcheck finds nothing wrong with, as long as the catalogue is the default one.
// Each fault is then a change to it, so whatever is reported comes from that change alone.
void write_magazine(const TempDir& dir, const Magazine& m) {
    dir.write("GLOMBA.CFG", dos_text(catalogue_lines(m)));
    dir.write("GLOMBA.002", "disk 1\r\n");
    for (const char* name : {"GLOMBA.DAT", "GLOMBA.003", "glomba.041", "glomba.042", "peltalk.exe", "PROG.EXE"})
        write_program(dir, name);
    // The start-up picture is made up, while the music and the six drivers below are copied from
    // the starter issue in MAGAZINE_DIR: their checks look for the sound kit's own marks.
    dir.write("glomba.043", picture());
    for (const char* name : {"GLOMBA.001", "GLOMBA.044", "GLOMBA.045", "GLOMBA.046", "GLOMBA.047", "GLOMBA.048",
                             "GLOMBA.049"})
        dir.write(name, pc::testing::read_file(std::string(MAGAZINE_DIR) + "/" + name));
    // This text ends with a Ctrl-Z and B.TXT without one, so both endings are covered.
    dir.write("A.TXT", "^014Hello\r\n\r\nA second paragraph.\r\n\x1A");
    dir.write("B.TXT", "^031 is no colour code here\r\n");
    dir.write("P.PIC", picture());
    dir.write("A.FLI", animation());
    dir.write("RUN.BAT", "@ECHO OFF\r\nREM a remark\r\n:top\r\nCLS\r\n@ prog the tail\r\necho.\r\nPAUSE\r\n");
}

// Runs the built program as a user would, so that its output and exit code are tested and not only
// its functions. The arguments go into the command as they stand, several of them parted by
// blanks.
pc::testing::PcrunResult magcheck(const std::string& arguments) {
    return pc::testing::run_command(std::string(MAGCHECK) + " " + arguments);
}

// The newline after the last line adds no empty line, and empty output gives an empty list. The
// result can thus be compared directly with a fault's report.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A fault: how the catalogue and the folder change, and what magcheck says.
struct Fault {
    // Shown with a failed expectation, to tell which row of the table it was.
    const char* what;
    std::function<void(Magazine&)> edit_catalogue;        // before the folder is written
    std::function<void(const TempDir&)> edit_folder;      // after
    // The complete output expected, line by line and in order. A change with several consequences
    // has to list all of them.
    std::vector<std::string> report;
    bool with_others;  // false when it leaves nothing else to check, or moves lines
};

// For rows that change only the folder, or with as_is only the catalogue, so the tests can call
// both edits without asking whether they are set.
void nothing(Magazine&) {}
void as_is(const TempDir&) {}

// Folder edits: the file `name` gone, or a folder in its place.
std::function<void(const TempDir&)> removed(const char* name) {
    // The lambda keeps the pointer, not a copy of the text. That holds because the table passes
    // string literals, which last as long as the program.
    return [name](const TempDir& d) { fs::remove(d.file(name)); };
}
// The file must go first, as a folder cannot be made under a name already taken.
std::function<void(const TempDir&)> folder_for(const char* name) {
    return [name](const TempDir& d) {
        fs::remove(d.file(name));
        fs::create_directory(d.file(name));
    };
}

// The length counts the characters before the CR LF, so 77 just fits the viewer's line and 78 is
// one too many.
std::string lines_of_length(int count, int length) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(size_t(length), 'x') + "\r\n";
    return text;
}

// Each row is run alone, and those with with_others set also run together. Such a row must not
// touch a file or line another of them changes. Rows that report on the folder as a whole must
// stand in the order magcheck finds their faults, since sorting keeps that order for them.
const std::vector<Fault> faults = {
    // The shell's own checks, with its messages.
    {"no catalogue", nothing, removed("GLOMBA.CFG"),
     {"GLOMBA.CFG: Error loading GLOMBA.CFG (no such file)"}, false},
    {"no GLOMBA.002", nothing, removed("GLOMBA.002"),
     {"GLOMBA.002: Files missing! (no such file)"}, true},
    {"the player is a folder", nothing, folder_for("GLOMBA.DAT"),
     {"GLOMBA.DAT: Can't find GLOMBA.DAT (a folder, not a file)"}, true},
    // Without it the entries' lines are read as authors, too many of them.
    {"no [END]", [](Magazine& m) { m.end_line = false; }, as_is,
     {"GLOMBA.CFG:22: To many authors. No more than 20 is allowed.", "GLOMBA.CFG:27: Error loading GLOMBA.CFG"},
     false},
    {"nothing after [END]", [](Magazine& m) { m.entries.clear(); }, as_is, {"GLOMBA.CFG:4: Error loading GLOMBA.CFG"},
     false},
    {"[END] as the first line", [](Magazine& m) { m.first = "[END]"; }, as_is,
     // ... and reads the lines after it four by four, a name for a file name.
     {"GLOMBA.CFG:1: the first line reads [END]: the shell's start-up check takes it for the end of the authors",
      "GLOMBA.CFG:3: Files missing! (Brummel: no such file)", "GLOMBA.CFG:7: Files missing! (1: no such file)",
      "GLOMBA.CFG:11: Files missing! (2: no such file)", "GLOMBA.CFG:15: Files missing! (1: no such file)",
      "GLOMBA.CFG:19: Files missing! (2: no such file)", "GLOMBA.CFG:23: Files missing! (1: no such file)",
      "GLOMBA.CFG:27: Files missing! (2: no such file)"},
     false},
    {"21 authors",
     [](Magazine& m) {
         for (int i = 3; i <= 21; ++i) m.authors.push_back("Author" + std::to_string(i));
     },
     as_is, {"GLOMBA.CFG:22: To many authors. No more than 20 is allowed."}, false},
    {"an author past the list", [](Magazine& m) { m.entries[1].author = "3"; }, as_is,
     {"GLOMBA.CFG:11: Error in GLOMBA.CFG. Check the authors."}, true},
    {"type 5", [](Magazine& m) { m.entries[5].type = "5"; }, as_is,
     {"GLOMBA.CFG:28: Type definition error in GLOMBA.CFG"}, true},
    {"a number line that is no number", [](Magazine& m) { m.entries[3].author = "two"; }, as_is,
     {"GLOMBA.CFG:19: Runtime error 106: Invalid numeric format."}, true},
    {"an entry's file missing", nothing, removed("A.TXT"),
     {"GLOMBA.CFG:6: Files missing! (A.TXT: no such file)"}, true},
    {"an entry's file a folder", nothing, folder_for("P.PIC"),
     {"GLOMBA.CFG:10: Files missing! (P.PIC: a folder, not a file)"}, false},
    {"an empty line after the last entry", [](Magazine& m) { m.after = {""}; }, as_is,
     {"GLOMBA.CFG:29: Files missing! (an empty line where a file name belongs, or the end of the file)"}, true},
    // What the shell meets later: each entry's file of its kind.
    {"a text of 401 lines", nothing, [](const TempDir& d) { d.write("A.TXT", lines_of_length(401, 10)); },
     {"GLOMBA.CFG:6: A.TXT: has 401 lines; the viewer holds the first 400"}, false},
    {"a text line of 78 characters", nothing,
     [](const TempDir& d) { d.write("A.TXT", lines_of_length(1, 77) + lines_of_length(1, 78)); },
     {"GLOMBA.CFG:6: A.TXT: its line 2 is longer than the viewer's 77 characters"}, false},
    {"a short picture", nothing, [](const TempDir& d) { d.write("P.PIC", picture().substr(0, 64777)); },
     {"GLOMBA.CFG:10: P.PIC: is 64777 bytes; a picture is 64778 (the shell would stop with run-time error 100)"},
     true},
    {"an eight-bit palette", nothing,
     [](const TempDir& d) {
         std::string p = picture();
         // Past the 10 header bytes, entry 5 starts at byte 15 of the palette, and + 1 picks the
         // second of its three values. check_picture meets it at i = 16 and reports 16 / 3 = 5.
         p[10 + 3 * 5 + 1] = char(200);
         d.write("P.PIC", p);
     },
     {"GLOMBA.CFG:10: P.PIC: its palette entry 5 holds 200; the DAC takes 0 to 63"}, false},
    {"an animation that is no FLI file", nothing, [](const TempDir& d) { d.write("A.FLI", picture()); },
     {"GLOMBA.CFG:14: A.FLI: the player says \"A.FLI doesn't seem to be a FLI file, sorry\""}, false},
    {"an animation frame that does not decode", nothing,
     [](const TempDir& d) {
         using namespace fli_test;
         Bytes lines;  // line changes: 1 line skipped, 1 line of 300 packets, far past the end
         put16(lines, 0);
         put16(lines, 1);
         // The line claims 200 packets and none is added after the count, so the decoder has to
         // give up. The header counts one frame, which makes this second one the ring frame.
         lines.push_back(200);
         d.write("A.FLI", bytes_of(cat({file_header(1, 5), frame({chunk(13, {})}), frame({chunk(12, lines)})})));
     },
     {"GLOMBA.CFG:14: A.FLI: the ring frame does not decode: the player says \"File A.FLI appears to be damaged\""},
     true},
    {"an animation without its ring frame", nothing,
     [](const TempDir& d) {
         using namespace fli_test;
         // The header counts one frame and the file ends after it. The check goes on to frame 2 of
         // 1 + 1 and finds no frame header left to read.
         d.write("A.FLI", bytes_of(cat({file_header(1, 5), frame({chunk(13, {})})})));
     },
     {"GLOMBA.CFG:14: A.FLI: the ring frame is missing"}, false},
    // ... the batch file starts the program too.
    {"a program that is no program", nothing, [](const TempDir& d) { d.write("PROG.EXE", std::string("MZ")); },
     {"GLOMBA.CFG:18: PROG.EXE: no program the machine can start (EXEC failure)",
      "GLOMBA.CFG:22: RUN.BAT: line 5 \"@ prog the tail\": PROG.EXE: no program the machine can start (EXEC "
      "failure)"},
     false},
    {"a batch line the processor does not know", nothing,
     [](const TempDir& d) { d.write("RUN.BAT", "@echo off\r\nNOSUCH /x\r\nECHO.\r\n"); },
     {"GLOMBA.CFG:22: RUN.BAT: line 2 \"NOSUCH /x\": Bad command or file name"}, true},
    {"a batch line starting a program that is not executable", nothing,
     [](const TempDir& d) {
         d.write("RUN.BAT", "TOOL.COM\r\n");
         // The same bytes as a good program but without execute permission, so that the permission
         // is all the loader can object to.
         d.write("TOOL.COM", program());
     },
     {"GLOMBA.CFG:22: RUN.BAT: line 1 \"TOOL.COM\": TOOL.COM: the loader refuses it (Access denied: not "
      "executable)"},
     false},
    // Names and links.
    {"a name longer than 8.3", [](Magazine& m) { m.entries[0].file = "ARTICLE01.TEXT"; },
     [](const TempDir& d) { fs::rename(d.file("A.TXT"), d.file("ARTICLE01.TEXT")); },
     {"GLOMBA.CFG:6: ARTICLE01.TEXT: a DOS user could not type the name: it is no 8.3 name (up to eight characters, "
      "a dot and up to three)"},
     false},
    {"a name with a character DOS refuses", [](Magazine& m) { m.entries[1].file = "P+Q.PIC"; },
     [](const TempDir& d) { fs::rename(d.file("P.PIC"), d.file("P+Q.PIC")); },
     {"GLOMBA.CFG:10: P+Q.PIC: a DOS user could not type the name: it has the character +, which DOS refuses"},
     false},
    {"a link that leaves the folder", nothing,
     [](const TempDir& d) {
         // Lands in the parent of the temporary folder, where it would outlive it;
         // EachFaultOnItsLine removes it after the run.
         d.write("../magcheck-outside.txt", "outside\r\n");
         fs::remove(d.file("A.TXT"));
         // The file linked to does exist and is readable, so the report can only come from where
         // it lies.
         fs::create_symlink(fs::path(d.path()).parent_path() / "magcheck-outside.txt", d.file("A.TXT"));
     },
     {"GLOMBA.CFG:6: Files missing! (A.TXT: a link that leaves the magazine folder)"}, false},
    // The menu's limits.
    {"a title and an author's name the menu cuts",
     [](Magazine& m) {
         m.authors[0] = "Tarvolo the Elder";
         m.entries[0].title = "An article of many words";
     },
     as_is,
     {"GLOMBA.CFG:2: the author's name is 17 characters long; the menu shows its first 14 (\"Tarvolo the El\")",
      "GLOMBA.CFG:5: the title is 24 characters long; the menu shows its first 19 (\"An article of many \")"},
     true},
    {"251 entries",
     [](Magazine& m) {
         while (m.entries.size() < 251) m.entries.push_back({"More", "A.TXT", "1", "0"});
     },
     as_is, {"GLOMBA.CFG:1005: entries past the 250th cannot be reached in the menu"}, false},
    // The files the shell needs besides the catalogue's.
    {"no start-up picture", nothing, removed("glomba.043"),
     {"glomba.043: the start-up picture: no such file"}, true},
    {"a module the sound kit does not know", nothing, [](const TempDir& d) { d.write("GLOMBA.001", picture()); },
     {"GLOMBA.001: the music: the sound kit knows no module of this kind (bad format ID string)"}, true},
    {"a driver missing", nothing, removed("GLOMBA.046"),
     {"GLOMBA.046: the Sound Blaster 2.0 driver: no such file"}, true},
};

// The line number of a report, or 0 for one about the folder. "GLOMBA.CFG: Error loading" begins
// with the catalogue's name too but has a blank after the colon, so it counts as 0. For
// "GLOMBA.CFG:22: ..." stoi stops at the second colon and gives 22.
int line_of(const std::string& report_line) {
    const std::string prefix = "GLOMBA.CFG:";
    if (report_line.rfind(prefix, 0) != 0 || report_line.size() <= prefix.size() ||
        !std::isdigit(uint8_t(report_line[prefix.size()])))
        return 0;
    return std::stoi(report_line.substr(prefix.size()));
}

// The ground for the tests below: if the unchanged magazine already gave a message, it would turn
// up in every fault's report.
TEST(Magcheck, ASoundMagazinePrintsNothing) {
    TempDir dir("magcheck");
    write_magazine(dir, Magazine{});
    const auto run = magcheck(dir.path());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "");
}

TEST(Magcheck, EachFaultOnItsLine) {
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        TempDir dir("magcheck");
        Magazine m;
        // The catalogue is changed before it is written, the folder after, because the folder
        // edits remove, rename or replace files that must be there by then.
        f.edit_catalogue(m);
        write_magazine(dir, m);
        f.edit_folder(dir);
        const auto run = magcheck(dir.path());
        EXPECT_EQ(run.code, 1);
        // Compares the whole output, so a message too many fails as surely as a missing one.
        EXPECT_EQ(lines_of(run.output), f.report);
        EXPECT_EQ(magcheck("--quiet " + dir.path()).output, "");
        // Only one of the faults makes this file; for the others there is nothing to remove, which
        // fs::remove does not treat as an error.
        fs::remove(fs::path(dir.path()).parent_path() / "magcheck-outside.txt");
    }
}

// Gathers the catalogue edits in one magazine, writes it once and then makes the folder edits,
// which is why the table is gone through twice.
TEST(Magcheck, AllFaultsAtOnceInLineOrder) {
    TempDir dir("magcheck");
    Magazine m;
    std::vector<std::string> expected;
    for (const Fault& f : faults)
        if (f.with_others) {
            f.edit_catalogue(m);
            expected.insert(expected.end(), f.report.begin(), f.report.end());
        }
    write_magazine(dir, m);
    for (const Fault& f : faults)
        if (f.with_others) f.edit_folder(dir);
    // The sort has to be stable as in print_report: reports with the same line number, above all
    // those with 0, keep the order of the table.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return line_of(a) < line_of(b); });
    const auto run = magcheck(dir.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(lines_of(run.output), expected);
}

// Runs on the real files instead of made-up ones. The output is added to the first expectation, so
// that a failure shows what is wrong with the issue.
TEST(Magcheck, TheStarterIssueIsSound) {
    const auto run = magcheck(MAGAZINE_DIR);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// No folder, a folder that does not exist, and an unknown option before a folder that does exist,
// so that only the option can be at fault. Code 2 keeps these apart from a magazine with problems,
// which gives 1.
TEST(Magcheck, ABadCommandLineIsNoCheck) {
    EXPECT_EQ(magcheck("").code, 2);
    EXPECT_EQ(magcheck("/no/such/folder").code, 2);
    EXPECT_EQ(magcheck("--frobnicate .").code, 2);
    EXPECT_EQ(magcheck("--help").code, 0);
}

}  // namespace
