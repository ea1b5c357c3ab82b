// The start-up order, the two questions and the farewell that gives the
// DOS screen, palette and cursor back.
#include <gtest/gtest.h>

#include <set>

#include "machine/pc.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/font_quiz.h"
#include "shell/main_flow.h"
#include "shell/music.h"
#include "shell/shell_state.h"
#include "textscreen/textscreen.h"

using namespace shell_test;

namespace {

// Flattens the 256 palette entries of three bytes each into 768 bytes, in the same order as
// DosScreen::palette, so that the two compare directly.
std::vector<uint8_t> dac_of(pc::testing::Machine& m) {
    const auto& rgb = m.state().dac.rgb;
    return std::vector<uint8_t>(&rgb[0][0], &rgb[0][0] + 768);
}

// A DOS screen whose cells and palette follow patterns, so that a partly restored screen shows up
// as a difference. The tests put it on screen before start_up and compare against it after the
// run.
struct DosScreen {
    std::vector<uint8_t> cells = std::vector<uint8_t>(4000);
    std::vector<uint8_t> palette = std::vector<uint8_t>(768);
    DosScreen() {
        // Even bytes are characters, odd bytes attributes: i = 0 gives 'A', i = 1 gives 0x08, i =
        // 2 gives 'C'. 4000 bytes are 80 x 25 cells of two bytes.
        for (int i = 0; i < 4000; ++i) cells[i] = uint8_t(i % 2 ? 0x07 + i % 5 : 'A' + i % 26);
        // The remainder keeps each value within the 6 bits of a DAC component, so it can be read
        // back unchanged: i = 6 gives 66 % 64 = 2.
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t((i * 11) % 64);
    }
    void put_on_screen() const {
        std::copy(cells.begin(), cells.end(), pc::text_memory());
        ts::set_palette(palette.data(), 0, 256);
        // Row first, then column; the farewell test expects the same 6 and 11 back from the BIOS
        // data area.
        pc::video_set_cursor(6, 11);
    }
};

class Flow : public ::testing::Test {
protected:
    MagazineDir dir;
    // A.TXT and B.TXT need no content here: write_magazine creates them empty, which is enough for
    // the catalogue's files to be found.
    void SetUp() override { dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}, {"Two", "B.TXT", 2, 1}}); }
};

TEST_F(Flow, TheFarewellGivesBackTheDosScreenPaletteAndCursor) {
    pc::testing::Machine m(dir.options("nn{Space}{Right}{Esc}{Esc}{Space}"));
    LoaderLog log;
    // Both intro programs fail to start with error 2, and the run must still reach the farewell
    // and end with 0.
    log.results = {{"glomba.041", 2}, {"glomba.042", 2}};
    m.set_loader(log.loader());
    DosScreen dos;
    // The lambda has no return statement because start_up ends the run itself; run() hands back
    // the exit code, 0 after the farewell and 1 after an error stop.
    EXPECT_EQ(m.run([&]() -> int {
        dos.put_on_screen();
        shell::start_up();
    }), 0);
    EXPECT_EQ(m.text_dump(), dos.cells);
    EXPECT_EQ(dac_of(m), dos.palette);
    EXPECT_EQ(m.state().bda[pc::bda::cursor_column], 11);  // column
    EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 6);   // row
    EXPECT_EQ(m.state().bda[pc::bda::cursor_start_line] << 8 | m.state().bda[pc::bda::cursor_end_line], 0x0708);
    // The BIOS counts rows from 0, so 24 means 25 rows; the farewell itself uses a 50-row screen.
    EXPECT_EQ(m.state().bda[pc::bda::last_row], 24);  // back to 25 rows
    // The built-in font: only the two intro programs were started.
    ASSERT_EQ(log.starts.size(), 2u);
    EXPECT_EQ(log.starts[0], std::make_pair(std::string("glomba.041"), std::string()));
    EXPECT_EQ(log.starts[1], std::make_pair(std::string("glomba.042"), std::string("/fad")));
}

TEST_F(Flow, TheCoolFontRunsTheFontProgramAfterTheQuizAndAfterTheIntro) {
    pc::testing::Machine m(dir.options("yn{Space}{Esc}{Esc}{Space}"));
    LoaderLog log;
    m.set_loader(log.loader());
    EXPECT_EQ(m.run([]() -> int { shell::start_up(); }), 0);
    std::vector<std::string> names;
    for (auto& s : log.starts) names.push_back(s.first);
    // The first font start follows the y in the quiz, before the intro pair; the second follows
    // the pair.
    EXPECT_EQ(names, (std::vector<std::string>{"GLOMBA.003", "glomba.041", "glomba.042", "GLOMBA.003"}));
    EXPECT_EQ(shell::shell_state.cool_font, 1);
}

TEST_F(Flow, ASecondStartBeginsFromAFreshShell) {
    // The first run chose the k00L font and ended with the farewell; the
    // second, in the same process, must not run the font program at all.
    for (const char* keys : {"yn{Space}{Esc}{Esc}{Space}", "nn{Space}{Esc}{Esc}{Space}"}) {
        // The machine is new in each turn but shell_state is global, and the reset between tests
        // does not run here. Only start_up can clear the cool_font left by the first turn.
        pc::testing::Machine m(dir.options(keys));
        LoaderLog log;
        m.set_loader(log.loader());
        EXPECT_EQ(m.run([]() -> int { shell::start_up(); }), 0);
        if (keys[0] == 'n') {
            ASSERT_EQ(log.starts.size(), 2u);
            EXPECT_EQ(log.starts[0].first, "glomba.041");
            EXPECT_EQ(log.starts[1].first, "glomba.042");
        }
    }
}

TEST_F(Flow, AnErrorStopLeavesTheShellsScreen) {
    // The catalogue written by SetUp still names B.TXT, so the file check has to stop the
    // start-up.
    dir.remove("B.TXT");
    pc::testing::Machine m(dir.options());
    DosScreen dos;
    EXPECT_EQ(m.run([&]() -> int {
        dos.put_on_screen();
        shell::start_up();
    }), 1);
    EXPECT_EQ(m.row_text(1).substr(0, 14), "Files missing!");
    EXPECT_NE(m.text_dump(), dos.cells);
}

// Runs the quiz and the sound question as start_up does.
struct Answers {
    std::string row1, row2;
    // sound_row stays 0 if the question is not found; question_end_row is the cursor row when
    // font_quiz returns.
    int sound_row = 0, question_end_row = 0;
    uint8_t cool_font = 0, sound_on = 0;
    // The key code left after both questions. It is the appended z only if each question took
    // exactly one code.
    uint8_t next_key = 0;
};

Answers answer(const MagazineDir& dir, const std::string& keys, int second = 0) {
    pc::testing::Options o = dir.options(keys + "z");
    o.clock_s = second;
    pc::testing::Machine m(o);
    m.set_loader([](const std::string&, const std::string&) -> uint16_t { return 0; });
    Answers a;
    m.run([&] {
        pc::con_text_attr(7);
        pc::con_clrscr();
        // Cleared by hand, because one test calls answer() several times and the questions only
        // ever set these flags here.
        shell::shell_state.cool_font = 0;
        shell::shell_state.sound_on = 0;
        shell::font_quiz();
        a.question_end_row = pc::con_wherey();
        pc::con_writeln();
        pc::con_writeln();
        pc::con_writeln("Do you have a SoundCard (Y/N)? ");
        uint8_t k = shell::read_key_code();
        if (k == 'y' || k == 'Y') shell::shell_state.sound_on = 1;
        a.next_key = shell::read_key_code();
        return 0;
    });
    a.row1 = m.row_text(1);
    a.row2 = m.row_text(2);
    for (int r = 1; r <= 25; ++r)
        if (m.row_text(r).rfind("Do you have a SoundCard (Y/N)? ", 0) == 0) a.sound_row = r;
    a.cool_font = shell::shell_state.cool_font;
    a.sound_on = shell::shell_state.sound_on;
    return a;
}

// For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST_F(Flow, QuizAnswers) {
    Answers yes = answer(dir, "yn");
    EXPECT_EQ(yes.cool_font, 1);
    EXPECT_EQ(trimmed(yes.row2), "You deserve the k00L font!");
    EXPECT_EQ(yes.next_key, 'z');

    Answers no = answer(dir, "NY");
    EXPECT_EQ(no.cool_font, 0);
    EXPECT_EQ(trimmed(no.row2), "Lamer Detected!");
    EXPECT_EQ(no.sound_on, 1);

    Answers other = answer(dir, "xy");
    EXPECT_EQ(other.cool_font, 0);
    EXPECT_EQ(trimmed(other.row2), "");
    // Two line ends after the question, then the sound question.
    EXPECT_EQ(other.sound_row, other.question_end_row + 2);
    EXPECT_EQ(other.sound_on, 1);

    // An extended key is its 0 byte; its scan code answers the sound question.
    Answers extended = answer(dir, "{F1}");
    EXPECT_EQ(extended.cool_font, 0);
    EXPECT_EQ(extended.sound_on, 0);
    // Had the quiz swallowed both codes of F1, the z would have answered the sound question and
    // not been left here.
    EXPECT_EQ(extended.next_key, 'z');
}

TEST_F(Flow, TheQuestionDependsOnTheTimeOfDay) {
    std::set<std::string> asked;
    for (int second = 0; second < 60; ++second) {
        Answers a = answer(dir, "nn", second);
        // The 7 is the length of "(Y/N)? ", so the cut falls right behind the question and drops
        // the echoed answer.
        std::string q = a.row1.substr(0, a.row1.find("(Y/N)? ") + 7);
        bool known = false;
        // The questions are numbered from 1, so the last index is question_count itself.
        for (int i = 1; i <= shell::question_count; ++i) known |= q == shell::questions[i];
        EXPECT_TRUE(known) << q;
        asked.insert(q);
    }
    EXPECT_EQ(asked.size(), 11u);
}

}  // namespace
