// peltalk.exe under pcrun, headless in machine time: three exchanges and
// Ctrl+Break, the screen it leaves, and runs that repeat with their clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chat/chat_flow.h"
#include "chat/phrases.h"
#include "machine/test_support.h"

namespace {

struct Peltalk {
    int code = -1;
    std::vector<uint8_t> dump;  // 25 rows of 80 cells
    // Rows count from 1 and only the character byte of each cell is taken. The index is unchecked,
    // so a test asserts the dump's size first.
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < 80; ++c) s += char(dump[((r - 1) * 80 + c) * 2]);
        return s;
    }
};

Peltalk run_peltalk(const std::string& clock, const std::string& keys) {
    const pc::testing::TempDir dir("chat_e2e");
    Peltalk run;
    run.code = pc::testing::run_pcrun("--headless --virtual-time --timeout 600 --clock " + clock + " --keys " +
                                      dir.write("run.keys", keys) + " --dump-text " + dir.file("run.bin") + " " +
                                      MAGAZINE_DIR + "/peltalk.exe")
                   .code;
    // The dump is read into memory here because the temporary folder object ends with this
    // function.
    run.dump = pc::testing::read_bytes(dir.file("run.bin"));
    return run;
}

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// Slot 30 of the table is an empty phrase, so a blank row passes too: the dog may draw it.
bool is_phrase(const std::string& row) {
    for (const char* phrase : chat::phrase_table)
        if (row == padded(phrase)) return true;
    return false;
}

// Typed letters are UTF-8 here, while the expected screen rows below use their code page 437
// bytes.
const char* const three_lines = "Hej Pelton!{Enter}Vad g\xC3\xB6r du?{Enter}Gott nytt \xC3\xA5r!{Enter}{CtrlBreak}";

TEST(PeltalkUnderPcrun, ThreeExchangesThenCtrlBreakEndWith255) {
    const Peltalk run = run_peltalk("12:00:00", three_lines);
    EXPECT_EQ(run.code, 255);
    ASSERT_EQ(run.dump.size(), 4000u);
    EXPECT_EQ(run.row(1), padded(chat::title_text));
    // The logo starts at 0-based column 18, so only the first 18 characters of this row belong to
    // the greeting.
    EXPECT_EQ(run.row(10).substr(0, 18), padded("Hejsan hej!").substr(0, 18));  // the logo to its right
    // Each exchange takes four rows: the user's line, a blank, the answer and another blank. Lines
    // therefore land on 12, 16 and 20, and answers two rows below each. The last answer, on row
    // 22, is still above the limit that clears the screen.
    EXPECT_EQ(run.row(12), padded("Hej Pelton!"));
    EXPECT_EQ(run.row(16), padded("Vad g\x94r du?"));
    EXPECT_EQ(run.row(20), padded("Gott nytt \x86r!"));
    for (int r : {14, 18, 22}) EXPECT_TRUE(is_phrase(run.row(r))) << "row " << r << ": " << run.row(r);
    for (int r : {13, 15, 17, 19, 21, 23}) EXPECT_EQ(run.row(r), padded("")) << "row " << r;
    EXPECT_EQ(run.row(24), padded("^C"));
}

// The time of day seeds the draws, and virtual time makes equal clocks repeat exactly. The last
// check needs just one difference anywhere on the screen, such as one of the three answers.
TEST(PeltalkUnderPcrun, TheClockDecidesTheAnswers) {
    const Peltalk first = run_peltalk("12:00:00", three_lines);
    const Peltalk again = run_peltalk("12:00:00", three_lines);
    const Peltalk other = run_peltalk("19:45:10", three_lines);
    EXPECT_EQ(first.dump, again.dump);
    EXPECT_NE(first.dump, other.dump);
}

}  // namespace
