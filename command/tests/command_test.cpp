// The command processor as the shell and a DOS user meet it: batch files
// with their commands, programs started with their tails, /C and the prompt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/command.h"
#include "machine/pc.h"
#include "machine/test_support.h"
#include "machine/testing.h"

namespace {

using Launch = std::pair<std::string, std::string>;

// What one run left behind, copied out before run() destroys its machine, so a test can compare it
// afterwards.
struct Outcome {
    int code = -1;
    std::string output;             // standard output, CR LF as LF
    std::vector<Launch> launched;   // (name, tail) as the loader got them
    std::vector<std::string> rows;  // the text screen's first rows, trailing blanks cut
    uint64_t end_ns = 0;            // machine time at the end
};

// Each test gets a folder of its own and each run() a new machine over it, so only the files carry
// over from one run to the next within a test.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.emplace("command_test"); }
    void TearDown() override { folder_.reset(); }

    void file(const std::string& name, const std::string& bytes) { folder_->write(name, bytes); }

    // The tail is passed as typed, leading blank included. loader_error answers every program
    // start of the run, 0 meaning success. prepare is a plain function pointer, so a lambda given
    // for it can't capture.
    Outcome run(const std::string& tail, const std::string& keys = "", uint16_t loader_error = 0,
                void (*prepare)() = nullptr) {
        pc::testing::Options options;
        options.directory = folder_->path();
        options.keys = keys;
        pc::testing::Machine m(options);
        Outcome outcome;
        // Stands in for the real loader: it notes the start and runs nothing, so an "MZ" stub or
        // even an empty file will do as a program.
        m.set_loader([&](const std::string& name, const std::string& tail_given) {
            outcome.launched.emplace_back(name, tail_given);
            return loader_error;
        });
        outcome.code = m.run(
            [&] {
                // Runs inside the machine ahead of the processor, so a test can leave the screen
                // in a state of its choice.
                if (prepare) prepare();
                return command::run_command_processor(pc::dos_command_tail());
            },
            tail);
        cells_ = m.text_dump();
        outcome.end_ns = m.now_ns();
        for (char c : m.console_output())
            if (c != '\r') outcome.output += c;
        // row_text counts rows from 1, so rows[0] is the top line. A list compared with rows needs
        // all eight entries, blank ones included.
        for (int row = 1; row <= 8; ++row) {
            std::string text = m.row_text(row);
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // text is erased.
            text.erase(text.find_last_not_of(' ') + 1);
            outcome.rows.push_back(text);
        }
        return outcome;
    }

    std::optional<pc::testing::TempDir> folder_;
    std::vector<uint8_t> cells_;  // the text screen after the last run
};

TEST_F(CommandTest, QuietBatchFileEchoesRemarksNothingAndRunsProgramsWithTheirTails) {
    file("TEST.BAT",
         "@ECHO OFF\r\n"
         "REM this line does nothing\r\n"
         "ECHO Merry Christmas from gL0MbA!\r\n"
         "ECHO.\r\n"
         "ECHO.  two blanks kept\r\n"
         "ECHO    indented by three\r\n"
         "PENTCALC 12 + 3 /q\r\n"
         "  glomba.dat  xmas.fli\r\n"
         "ECHO\r\n");
    file("PENTCALC.EXE", "MZ");
    file("GLOMBA.DAT", "MZ");
    Outcome r = run(" /C TEST.BAT");
    EXPECT_EQ(r.code, 0);
    // ECHO drops just one separator: of the four blanks before "indented" three stay, and after
    // "ECHO." both blanks do. The bare ECHO at the end reports the state that the first line set.
    EXPECT_EQ(r.output,
              "Merry Christmas from gL0MbA!\n"
              "\n"
              "  two blanks kept\n"
              "   indented by three\n"
              "ECHO is off\n");
    // The name is matched in upper case, but the tail keeps its case and every blank, here both of
    // those before xmas.fli.
    EXPECT_EQ(r.launched, (std::vector<Launch>{{"PENTCALC.EXE", " 12 + 3 /q"}, {"GLOMBA.DAT", "  xmas.fli"}}));
}

TEST_F(CommandTest, WithEchoOnEachLineIsShownAfterThePromptUnlessItStartsWithAt) {
    file("SHOW.BAT", "ECHO hello\n@ECHO quiet\nREM note\nECHO OFF\nECHO after\n");
    Outcome r = run(" /C SHOW.BAT");
    // The processor starts with echo on. A shown line comes after an empty line and the prompt,
    // before the command runs, so ECHO OFF itself still appears and only the line after it is
    // hidden.
    EXPECT_EQ(r.output,
              "\nC:\\>ECHO hello\nhello\n"
              "quiet\n"
              "\nC:\\>REM note\n"
              "\nC:\\>ECHO OFF\n"
              "after\n");
}

TEST_F(CommandTest, PauseWaitsForAKeyFromTheKeyboard) {
    file("WAIT.BAT", "@ECHO OFF\nPAUSE\nECHO one\nPAUSE\nECHO two\n");
    // The keys come only after some seconds: each PAUSE holds the batch file until then.
    Outcome r = run(" /C WAIT.BAT", "{wait 3000}x{wait 2000}{F1}");
    // F1 arrives as 0 and then a scan code; pause() takes the two as one key.
    EXPECT_EQ(r.output,
              "Press any key to continue . . .\none\n"
              "Press any key to continue . . .\ntwo\n");
    // The waits add up to 3000 + 2000 ms, which is 5,000,000,000 ns. A PAUSE that didn't hold the
    // batch file would let the machine end earlier.
    EXPECT_GE(r.end_ns, 5'000'000'000u);
}

TEST_F(CommandTest, ClsClearsTheWholeScreenToGreyOnBlackAndHomesTheCursor) {
    file("CLEAR.BAT", "@ECHO OFF\nCLS\nECHO x\n");
    // A screen left in a program's colours, cursor somewhere down it.
    Outcome r = run(" /C CLEAR.BAT", "", 0, [] {
        uint8_t* text = pc::text_memory();
        for (int i = 0; i < 80 * 25; ++i) text[i * 2] = '#', text[i * 2 + 1] = 0x1E;
        pc::video_set_cursor(20, 40);
    });
    ASSERT_EQ(cells_.size(), 4000u);
    // The x in the first cell shows that the cursor went home; the loop then starts at cell 1 to
    // skip it.
    EXPECT_EQ(cells_[0], 'x');
    for (int i = 1; i < 80 * 25; ++i) {
        ASSERT_EQ(cells_[i * 2], ' ') << "cell " << i;
        ASSERT_EQ(cells_[i * 2 + 1], 0x07) << "cell " << i;
    }
}

TEST_F(CommandTest, UnknownCommandsAreReportedAndTheBatchGoesOn) {
    // "/X" gives an empty command word, since the slash already ends it, and run_line reports that
    // before any lookup.
    file("ODD.BAT",
         "@ECHO OFF\n"
         "FORMAT C:\n"
         "..\\OUTSIDE\n"
         "C:PROG\n"
         "/X\n"
         "ECHO still here\n");
    // With PROG.EXE in the folder, "C:PROG" would start if the drive prefix were merely dropped.
    file("PROG.EXE", "MZ");
    Outcome r = run(" /C ODD.BAT");
    EXPECT_EQ(r.output,
              "Bad command or file name\n"
              "Bad command or file name\n"
              "Bad command or file name\n"
              "Bad command or file name\n"
              "still here\n");
    EXPECT_TRUE(r.launched.empty()) << "nothing outside the current directory is started";
}

TEST_F(CommandTest, ExitEndsTheBatchAndTheProcessor) {
    file("STOP.BAT", "@ECHO OFF\nECHO before\nEXIT\nECHO after\nPROG\n");
    // PROG has to exist: an empty launch list then means that its line was never reached, not that
    // the lookup failed.
    file("PROG.COM", "");
    Outcome r = run(" /C STOP.BAT");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.output, "before\n");
    EXPECT_TRUE(r.launched.empty());
}

TEST_F(CommandTest, SlashCRunsOnePlainCommand) {
    file("PROG.EXE", "MZ");
    // No blank is needed after /C, because the line begins right behind the letter: "/cprog" runs
    // "prog" with an empty tail. A bare /C gives an empty line, which does nothing. The code stays
    // 0 even when the command is unknown.
    struct Case {
        const char* tail;
        const char* output;
        std::vector<Launch> launched;
    } cases[] = {
        {" /C PROG a b", "", {{"PROG.EXE", " a b"}}},
        {"/cprog", "", {{"PROG.EXE", ""}}},
        {"   /c   ECHO hi there", "hi there\n", {}},
        {" /C NOSUCH", "Bad command or file name\n", {}},
        {" /C", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        Outcome r = run(c.tail);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(r.launched, c.launched);
    }
}

TEST_F(CommandTest, ProgramNamesAreLookedUpAsDosDoes) {
    // The name as typed wins, then .COM, .EXE and .BAT are tried in that order. An extension that
    // was typed is never swapped for another, so GAME.COM doesn't find GAME.EXE, and an unusual
    // one such as .041 can still be started.
    struct Case {
        std::vector<std::string> files;
        const char* line;
        const char* expected;  // name started, "" for none
    } cases[] = {
        {{"GAME", "GAME.COM", "GAME.EXE"}, "GAME", "GAME"},
        {{"GAME.COM", "GAME.EXE"}, "GAME", "GAME.COM"},
        {{"GAME.EXE", "GAME.BAT"}, "game", "GAME.EXE"},
        {{"GAME.EXE"}, "GAME.EXE", "GAME.EXE"},
        {{"GAME.EXE"}, "GAME.COM", ""},
        {{"GLOMBA.041"}, "glomba.041", "GLOMBA.041"},
        {{}, "GAME", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Empties the folder between cases; a plain GAME left from the first one would win the
        // lookups after it.
        TearDown();
        SetUp();
        for (const auto& f : c.files) file(f, "MZ");
        Outcome r = run(std::string(" /C ") + c.line);
        if (*c.expected) {
            // ASSERT leaves the test on a mismatch, so launched[0] isn't read from an empty list.
            ASSERT_EQ(r.launched.size(), 1u);
            EXPECT_EQ(r.launched[0].first, c.expected);
            EXPECT_EQ(r.output, "");
        } else {
            EXPECT_TRUE(r.launched.empty());
            EXPECT_EQ(r.output, "Bad command or file name\n");
        }
    }
}

TEST_F(CommandTest, ABatchFileNamedInABatchFileRunsInItsPlace) {
    // SECOND is met while a batch file is running, so run_line points the processor at the new
    // file from position 0 instead of nesting. Nothing remembers the place in FIRST.BAT, and
    // "never" isn't printed.
    file("FIRST.BAT", "@ECHO OFF\nECHO one\nSECOND\nECHO never\n");
    file("SECOND.BAT", "ECHO two\nPROG tail\n");
    file("PROG.EXE", "MZ");
    Outcome r = run(" /C first.bat");
    // Echo stays off in the batch file that takes over.
    EXPECT_EQ(r.output, "one\ntwo\n");
    EXPECT_EQ(r.launched, std::vector<Launch>{Launch("PROG.EXE", " tail")});
}

TEST_F(CommandTest, LineEndsCtrlZAndOverlongLines) {
    std::string long_text(200, 'x');
    // Ctrl-Z ends the file even in the middle of a line: the text before it still runs, the rest
    // is ignored. Its literal is split because the E and C of ECHO would otherwise be read as more
    // hex digits.
    file("LINES.BAT",
         "@ECHO OFF\n"
         "ECHO lf\n"
         "ECHO crlf\r\n"
         "ECHO " + long_text + "\r\n"
         "ECHO last\x1A" "ECHO hidden\r\n");
    Outcome r = run(" /C LINES.BAT");
    // A line keeps its first 127 characters: "ECHO " and 122 of the x.
    EXPECT_EQ(r.output, "lf\ncrlf\n" + std::string(122, 'x') + "\nlast\n");

    // The last line runs without a line end too, and an empty batch file is no error.
    file("NOEND.BAT", "@ECHO OFF\r\nECHO no line end");
    EXPECT_EQ(run(" /C NOEND.BAT").output, "no line end\n");
    file("EMPTY.BAT", "");
    EXPECT_EQ(run(" /C EMPTY.BAT").output, "");
}

TEST_F(CommandTest, FailedStartsAreReported) {
    // BIG.EXE is found, so these messages come from the loader's answer. Error 2 has no case of
    // its own in report_exec_failure and shares the text for an unknown command.
    file("BIG.EXE", "MZ");
    struct Case {
        uint16_t error;
        const char* message;
    } cases[] = {{8, "Insufficient memory\n"}, {2, "Bad command or file name\n"}, {11, "EXEC failure\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(run(" /C BIG", "", c.error).output, c.message);
    }
}

TEST_F(CommandTest, WithoutATailItIsAPromptUntilExit) {
    file("PROG.EXE", "MZ");
    file("HELLO.BAT", "@ECHO OFF\nECHO from batch\n");
    Outcome r = run("", "ECHO hi{Enter}PROG  1 2{Enter}HELLO{Enter}EXIT{Enter}");
    EXPECT_EQ(r.code, 0);
    // Typed lines aren't part of standard output, so PROG leaves only its prompt and the empty
    // line. The prompt after HELLO shows that echo is on again although the batch file turned it
    // off. EXIT adds no empty line.
    EXPECT_EQ(r.output,
              "C:\\>hi\n\n"
              "C:\\>\n"
              "C:\\>from batch\n\n"
              "C:\\>");
    EXPECT_EQ(r.launched, std::vector<Launch>{Launch("PROG.EXE", "  1 2")});
    // On the screen the typed lines stand after their prompts.
    const std::vector<std::string> screen = {"C:\\>ECHO hi", "hi", "", "C:\\>PROG  1 2", "",
                                             "C:\\>HELLO", "from batch", ""};
    EXPECT_EQ(r.rows, screen);
}

}  // namespace

namespace {

TEST_F(CommandTest, CtrlBreakEndsABatchFileThatRunsItselfForEver) {
    // Each round restarts the file at position 0 without nesting, so it would never end by itself.
    // How many rounds fit before the break isn't fixed, so the test looks for just one "round".
    file("LOOP.BAT", "@ECHO OFF\r\nECHO round\r\nLOOP\r\n");
    Outcome r = run(" /C LOOP.BAT", "{wait 5}{CtrlBreak}");  // a few rounds, then the break
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.output.find("round"), std::string::npos);
}

}  // namespace
