// The starter issue as a reader goes through it, under pcrun in machine
// time: the questions (sound on, a Sound Blaster 16), the intro, the
// self-displaying picture and the start-up picture, then every entry of the
// catalogue opened in turn (texts paged to their end, pictures, batch files,
// programs, animations), each time back to the menu, and the farewell that
// gives the DOS screen back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "machine/test_support.h"


namespace {

struct Entry {
    std::string title, file;
    int type = 0;
};

std::vector<std::string> dos_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\x1A') break;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<Entry> catalogue(const std::string& dir) {
    std::vector<std::string> lines = dos_lines(pc::testing::read_file(dir + "/GLOMBA.CFG"));
    size_t i = 1;
    while (i < lines.size() && lines[i] != "[END]") ++i;
    std::vector<Entry> entries;
    for (++i; i + 3 < lines.size(); i += 4) entries.push_back({lines[i], lines[i + 1], std::stoi(lines[i + 3])});
    return entries;
}

// The keys that take each program of the starter issue through to its end.
const std::map<std::string, std::string> program_keys = {
    {"HELLO.BAT", "{Space}"},          // PAUSE
    {"GREET.BAT", "{Space}"},          // PAUSE
    {"PENTCALC.EXE", "x2+2{Enter}x"},  // past the title, a sum, the wrong answer
    {"GUESSMEM.EXE", "{wait 20000}n{Esc}"},  // the title flown in (a key would end it), no help, give up
    {"TXTSCR1.EXE", "{Space}"}, {"TXTSCR2.EXE", "{Space}"}, {"TXTSCR3.EXE", "{Space}"},
    {"TXTSCR4.EXE", "{Space}"}, {"TXTSCR5.EXE", "{Space}"}, {"TXTSCR6.EXE", "{Space}"},
};

// Characters of one row of a text dump.
std::string row(const std::string& dump, int r) {
    std::string s;
    for (int c = 0; c < 80 && size_t((r - 1) * 160 + c * 2) < dump.size(); ++c) s += dump[size_t((r - 1) * 160 + c * 2)];
    return s;
}

// The last line of a text with words on it, as the viewer draws it.
std::string last_words(const std::string& text, bool colour_codes) {
    std::vector<std::string> lines = dos_lines(text);
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    if (lines.empty()) return "";
    std::string shown;
    const std::string& last = lines.back();
    for (size_t i = 0; i < last.size(); ++i) {
        if (colour_codes && last[i] == '^') {
            i += 3;
            continue;
        }
        shown += last[i];
    }
    shown = shown.substr(0, 76);
    shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    return shown.substr(shown.find_first_not_of(' '));
}

TEST(IssueEndToEnd, EveryEntryOpensAndComesBackToTheMenu) {
    pc::testing::TempDir dir("issue");
    pc::testing::copy_files(MAGAZINE_DIR, dir.path());
    const std::vector<Entry> entries = catalogue(dir.path());
    ASSERT_GE(entries.size(), 20u);

    // Font quiz, sound on with a Sound Blaster 16 whose settings are
    // detected; Esc ends the intro, keys the two pictures. Entry 1 is open.
    std::string keys = "ny5xxx{wait 3000}{Esc}{wait 3000}{Space}{wait 3000}{Space}";
    for (size_t n = 1; n <= entries.size(); ++n) {
        const Entry& e = entries[n - 1];
        if (n > 1) keys += "{Right}{Enter}";
        const std::string at = std::to_string(n);
        switch (e.type) {
            case 0:
            case 1: keys += "{PgDn}{PgDn}{PgDn}{text text" + at + ".bin}"; break;
            case 2: keys += "{wait 500}{Space}"; break;
            case 4: keys += "{wait 1500}{Esc}"; break;  // a second and a half of the animation
            case 3:
                ASSERT_TRUE(program_keys.count(e.file)) << "no keys for " << e.file;
                keys += program_keys.at(e.file);
                break;
            default: FAIL() << "entry " << n << " of type " << e.type;
        }
        keys += "{text menu" + at + ".bin}";
    }
    keys += "{Esc}{Esc}{text farewell.bin}{Space}";
    dir.write("keys.txt", keys);

    std::string before(4000, ' ');
    for (size_t i = 0; i < before.size(); i += 2) before[i + 1] = char(0x07 + i % 5), before[i] = char('A' + i % 26);
    dir.write("before.bin", before);
    const auto run = pc::testing::run_pcrun(
        "--headless --virtual-time --clock 12:00:00 --timeout 900 --keys keys.txt "
        "--text-screen before.bin --dump-text after.bin calshell",
        dir.path());
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(dir.read("after.bin"), before);  // the DOS screen given back
    EXPECT_EQ(dir.read("farewell.bin").size(), 8000u);

    for (size_t n = 1; n <= entries.size(); ++n) {
        const Entry& e = entries[n - 1];
        SCOPED_TRACE(e.title);
        const std::string at = std::to_string(n);
        const std::string menu = dir.read("menu" + at + ".bin");
        ASSERT_EQ(menu.size(), 4000u);
        std::string field = e.title.substr(0, 19);
        field += std::string(19 - field.size(), ' ');
        EXPECT_EQ(row(menu, 21).substr(21, 19), field);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(menu, r).find("Error!"), std::string::npos);
        if (e.type == 0 || e.type == 1) {
            const std::string page = dir.read("text" + at + ".bin");
            const std::string last = last_words(pc::testing::read_file(dir.file(e.file)), e.type == 0);
            std::string window;
            for (int r = 2; r <= 18; ++r) window += row(page, r);
            EXPECT_NE(window.find(last), std::string::npos) << "the end of " << e.file << ": " << last;
        }
    }
    // The batch files wrote to standard output; the player found its files sound.
    EXPECT_NE(run.output.find("Merry Christmas from Humpelrad"), std::string::npos);
    EXPECT_NE(run.output.find("God Jul och Gott Nytt"), std::string::npos);
    for (const char* complaint : {"Couldn't", "doesn't seem", "damaged", "Bad command", "ended by signal"})
        EXPECT_EQ(run.output.find(complaint), std::string::npos) << complaint;
}

}  // namespace
