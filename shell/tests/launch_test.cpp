// Launching: the child table (names, tails, the command processor for
// batch files), failed starts, pictures and the way back to the menu.
#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/pc.h"
#include "machine/render.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/catalogue.h"
#include "shell/font_quiz.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

using namespace shell_test;

namespace {

const char* const comspec = "C:\\COMMAND.COM";
// 62 + 4 = 66 characters; with the four of " /C " in front, the command tail is 70 long.
const std::string batch66 = std::string(62, 'B') + ".bat";

// Rows count from 1 and each cell is a character byte and an attribute byte, so row 2 starts at
// byte 160. Trailing blanks are cut, and at() throws if the dump is too short.
std::string dump_row(const std::vector<uint8_t>& dump, int row) {
    std::string s;
    for (int c = 1; c <= 80; ++c) s += char(dump.at(((row - 1) * 80 + c - 1) * 2));
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Fixture with one entry for each way of launching. Starts go to the log instead of running a
// program, so the tests check which name and tail the shell hands over.
class Launch : public ::testing::Test {
protected:
    MagazineDir dir;
    LoaderLog log;
    // Tests pick these by their place, counted from 1: 5 is the program, 7 the animation, 8 the
    // picture and 9 the text. The last number is the type: 0 text, 2 picture, 3 program or batch
    // file, 4 animation.
    std::vector<Entry> entries = {
        {"Game", "GAME.BAT", 1, 3},  {"game", "game.bat", 1, 3},   {"Game", "Game.Bat", 1, 3},
        {"No dot", "GAMEBAT", 1, 3}, {"Program", "PROG.EXE", 1, 3}, {"Long batch", batch66, 1, 3},
        {"Anim", "SNOW.FLI", 2, 4},  {"Picture", "DOG.PIC", 3, 2},  {"Text", "A.TXT", 1, 0},
    };
    void SetUp() override {
        setenv("COMSPEC", comspec, 1);
        // The files with real content can come first, since write_magazine only creates entry
        // files that do not exist yet.
        dir.write("DOG.PIC", picture_file(7));
        dir.write("A.TXT", dos_text({"^014Hello"}));
        dir.write_magazine(some_authors(), entries);
    }
    // The environment belongs to the whole test process, so the variable must not stay behind for
    // other tests.
    void TearDown() override { unsetenv("COMSPEC"); }
    // The loader refers to the fixture's log, so several machines made in one test add to the same
    // list of starts.
    std::unique_ptr<pc::testing::Machine> machine(const std::string& keys = "") {
        auto m = std::make_unique<pc::testing::Machine>(dir.options(keys));
        m->set_loader(log.loader());
        return m;
    }
};

TEST_F(Launch, TheChildTable) {
    struct Case {
        int entry;
        std::string name, tail;
    } cases[] = {
        {1, comspec, " /C GAME.BAT"}, {2, comspec, " /C game.bat"}, {3, comspec, " /C Game.Bat"},
        {4, "GAMEBAT", ""},           {5, "PROG.EXE", ""},          {6, comspec, " /C " + batch66},
        {7, "GLOMBA.DAT", "SNOW.FLI"},
    };
    auto m = machine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // One machine serves all the rows, so the log has to be emptied for the count of two
        // starts below to hold.
        log.starts.clear();
        m->run([&] {
            menu_ready();
            // With the k00L font chosen, each launch must be followed by a start of the font
            // program, which is the second start checked below.
            shell::shell_state.cool_font = 1;
            shell::shell_state.current_entry = int16_t(c.entry);
            if (c.entry == 7) shell::run_anim_entry();
            else shell::run_extern_entry();
            return 0;
        });
        ASSERT_EQ(log.starts.size(), 2u);
        EXPECT_EQ(log.starts[0].first, c.name);
        EXPECT_EQ(log.starts[0].second, c.tail);
        // The k00L font is put back after the child.
        EXPECT_EQ(log.starts[1], std::make_pair(std::string("GLOMBA.003"), std::string()));
        // Back in the menu on the same entry, with nothing loaded.
        EXPECT_EQ(shell::shell_state.current_entry, c.entry);
        EXPECT_EQ(shell::shell_state.loaded_entry, 0);
        EXPECT_EQ(shell::shell_state.line_count, 0);
    }
    EXPECT_EQ((" /C " + batch66).size(), 70u);
    shell::shell_state.cool_font = 0;
}

TEST_F(Launch, IntroAndChatNamesAndTails) {
    auto m = machine("{Space}");
    m->run([&] {
        menu_ready();
        shell::run_intro();
        shell::run_chat();
        return 0;
    });
    // Two starts come from run_intro and one from run_chat, in call order; the font program is not
    // among them.
    ASSERT_EQ(log.starts.size(), 3u);
    EXPECT_EQ(log.starts[0], std::make_pair(std::string("glomba.041"), std::string()));
    EXPECT_EQ(log.starts[1], std::make_pair(std::string("glomba.042"), std::string("/fad")));
    EXPECT_EQ(log.starts[2], std::make_pair(std::string("peltalk.exe"), std::string()));
}

TEST_F(Launch, AFailedStartIsReportedAndOutOfMemoryNamed) {
    // DOS error 2 is a file not found and 8 is too little memory; only the second gets a line of
    // its own on the error screen.
    for (uint16_t error : {2, 8}) {
        SCOPED_TRACE(error);
        std::string during = dir.path() + "/error.bin";
        log.results = {{"PROG.EXE", error}};
        // The dump is taken by the key script while the error screen waits for its key. After the
        // run the menu has already been drawn over it.
        auto m = machine("{text " + during + "}{F2}");
        m->run([&] {
            menu_ready();
            shell::shell_state.current_entry = 5;
            shell::run_extern_entry();
            return 0;
        });
        auto screen = pc::testing::read_bytes(during);
        ASSERT_EQ(screen.size(), 4000u);
        EXPECT_EQ(dump_row(screen, 1), "Error!");
        // The extra line for error 8 pushes the prompt from row 3 down to row 4.
        if (error == 8) {
            EXPECT_EQ(dump_row(screen, 2), "Out of memory!");
            EXPECT_EQ(dump_row(screen, 4), "Press a key.");
        } else {
            EXPECT_EQ(dump_row(screen, 3), "Press a key.");
        }
        // Byte 1 is the attribute of the top left cell; 15 is bright white on black.
        EXPECT_EQ(screen[1], 15);
        // The extended key was read whole, and the menu is back.
        EXPECT_EQ(m->row_text(21).substr(21, 7), "Program");
    }
}

TEST_F(Launch, WithoutComspecTheEmptyNameFailsAndIsReported) {
    unsetenv("COMSPEC");
    std::string during = dir.path() + "/error.bin";
    // The logging loader would answer 0 even for an empty name, so this test needs one that really
    // fails.
    pc::testing::Machine m(dir.options("{text " + during + "}{Space}"));  // the machine's own loader
    m.run([&] {
        menu_ready();
        shell::shell_state.current_entry = 1;
        shell::run_extern_entry();
        EXPECT_NE(shell::shell_state.exec_error, 0);
        return 0;
    });
    EXPECT_EQ(dump_row(pc::testing::read_bytes(during), 1), "Error!");
}

TEST_F(Launch, AnimEntriesReportOnlyAFailedStart) {
    // The player ran but rejected its file: its exit code is not looked at.
    auto m = machine("{Esc}");
    m->set_loader([&](const std::string& name, const std::string& tail) -> uint16_t {
        log.starts.emplace_back(name, tail);
        return 0;
    });
    m->run([&] {
        menu_ready();
        shell::shell_state.current_entry = 7;
        shell::run_anim_entry();
        // No error screen waited for the ESC: it is still there for the menu.
        EXPECT_TRUE(pc::con_keypressed());
        return 0;
    });
    // Just the player was started, with no second start for the font.
    EXPECT_EQ(log.starts.size(), 1u);
}

TEST_F(Launch, EnterRunsTheSameEntryAgainAfterAChild) {
    // Four Rights lead from entry 1 to entry 5, which Enter starts twice in a row. Right and Left
    // go to 6 and back to 5 for the third start, so the selection has to survive each child.
    auto m = machine("{Right}{Right}{Right}{Right}{Enter}{Enter}{Right}{Left}{Enter}{Esc}");
    m->run([&] {
        menu_ready();
        shell::main_loop();
        return 0;
    });
    ASSERT_EQ(log.starts.size(), 3u);
    for (auto& s : log.starts) EXPECT_EQ(s.first, "PROG.EXE");
}

TEST_F(Launch, ShowPictureSetsMode13hWithThePalettesAndPixelsExactly) {
    const auto file = picture_file(7);
    auto m = machine();
    m->run([&] {
        menu_ready();
        shell::show_picture("DOG.PIC");
        return 0;
    });
    // show_picture leaves the machine in graphics mode; going back to text is up to its caller, as
    // the open_picture_entry test below shows.
    EXPECT_EQ(m->state().bda[pc::bda::video_mode], 0x13);
    const auto& rgb = m->state().dac.rgb;
    // Bytes 10 to 777 of the file are the palette and 778 to 64777 the pixels; both must arrive
    // unchanged.
    EXPECT_TRUE(std::equal(file.begin() + 10, file.begin() + 778, &rgb[0][0]));
    EXPECT_TRUE(std::equal(file.begin() + 778, file.end(), m->state().vram));
    // What the monitor shows: each pixel through its palette entry.
    auto shown = m->screen();
    ASSERT_EQ(shown.width, 320);
    ASSERT_EQ(shown.height, 200);
    // Every 97th pixel is enough, and since 97 and 320 share no factor the samples move through
    // all the columns.
    for (int i = 0; i < 64000; i += 97) {
        // For i = 97 the index is (679 + 0 + 7) & 0xFF = 174, whose red byte is (522 * 10 + 7) %
        // 64 = 43, widened to 8 bits for the monitor.
        uint8_t index = file[778 + i];
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(shown.rgb[i * 3 + k], pc::dac_to_8bit(file[10 + index * 3 + k])) << i;
    }
}

TEST_F(Launch, ABildEntryWaitsForAKeyFadesAndComesBackWithAnEmptyWindow) {
    shell::shell_state.cool_font = 0;
    uint64_t shown_ns = 0;
    auto m = machine("{Enter}{Esc}");
    m->run([&] {
        menu_ready();
        shell::shell_state.current_entry = 9;
        // Without text loaded first, the checks for an empty window below would prove nothing.
        shell::open_text_entry();  // some text in the window first
        shell::shell_state.current_entry = 8;
        // Measured on the machine's clock, not the host's, so the lower bound of 1.5 seconds does
        // not depend on how fast the test runs.
        uint64_t t0 = pc::machine_time_ns();
        shell::open_picture_entry();
        shown_ns = pc::machine_time_ns() - t0;
        return 0;
    });
    EXPECT_GT(shown_ns, 1'500'000'000u);  // the fade
    EXPECT_EQ(m->state().bda[pc::bda::video_mode], 3);
    EXPECT_EQ(shell::shell_state.line_count, 1);
    EXPECT_EQ(shell::shell_state.loaded_entry, 0);
    // Columns 3 to 79 of rows 2 to 18 are the text window, which must hold nothing of entry 9.
    for (int row = 2; row <= 18; ++row) EXPECT_EQ(m->row_text(row).substr(2, 77), std::string(77, ' ')) << row;
    EXPECT_EQ(m->row_text(21).substr(21, 7), "Picture");
}

TEST_F(Launch, AShortOrMissingPictureIsARunTimeError) {
    auto full = picture_file(3);
    struct Case {
        size_t size;
        // A whole picture is 10 + 768 + 64000 = 64778 bytes. The short sizes end in the header,
        // the palette or one byte before the end and give 100; bytes beyond the end are ignored. A
        // missing file gives 2.
        int code;
    } cases[] = {{0, 100}, {9, 100}, {700, 100}, {64777, 100}, {64778, 0}, {70000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<uint8_t> bytes(full.begin(), full.begin() + std::min(c.size, full.size()));
        // Only 70000 gets filler, 5222 bytes of it; the smaller sizes are plain cuts of the full
        // picture.
        bytes.resize(c.size, 0x55);
        dir.write("P.PIC", bytes);
        auto m = machine();
        EXPECT_EQ(m->run([] {
            shell::show_picture("P.PIC");
            return 0;
        }), c.code);
    }
    auto m = machine();
    EXPECT_EQ(m->run([] {
        shell::show_picture("NONE.PIC");
        return 0;
    }), 2);
}

// The dot is required and the name must end right after the extension, so a trailing blank fails.
// Names shorter than four characters, down to the empty one, must simply be false.
TEST(BatchNames, DotBatInAnyCase) {
    EXPECT_TRUE(shell::is_batch_name("GAME.BAT"));
    EXPECT_TRUE(shell::is_batch_name("game.bat"));
    EXPECT_TRUE(shell::is_batch_name("Game.Bat"));
    EXPECT_TRUE(shell::is_batch_name(".bAt"));
    EXPECT_FALSE(shell::is_batch_name("GAMEBAT"));
    EXPECT_FALSE(shell::is_batch_name("BAT"));
    EXPECT_FALSE(shell::is_batch_name("GAME.BAT "));
    EXPECT_FALSE(shell::is_batch_name(""));
}

}  // namespace
