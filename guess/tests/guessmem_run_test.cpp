// GUESSMEM.EXE end to end under pcrun: with a fixed clock the same keys
// give the same game, so a first run reads the puzzle off the screen and a
// second run solves it with planned swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "guess/shuffle.h"
#include "machine/test_support.h"

namespace {

using pc::testing::read_file;
using pc::testing::TempDir;

// Runs the game; returns its exit code and leaves the last screen in
// screen.bin.
int guessmem(const TempDir& folder, const std::string& clock, const std::string& keys) {
    return pc::testing::run_pcrun("--headless --virtual-time --timeout 120 --clock " + clock + " --keys " +
                                  folder.write("keys.txt", keys) + " --dump-text " + folder.file("screen.bin") + " " +
                                  MAGAZINE_DIR + "/GUESSMEM.EXE")
        .code;
}

std::string row_of(const std::string& dump, int row) {
    std::string s;
    for (int column = 0; column < 80 && size_t((row - 1) * 160 + column * 2) < dump.size(); ++column)
        s += dump[size_t((row - 1) * 160 + column * 2)];
    return s;
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Title, no help: then the first game starts at the same machine time in
// every run.
const std::string to_the_game = "{wait 20000}n";

std::string first_puzzle(const TempDir& folder, const std::string& clock) {
    EXPECT_EQ(guessmem(folder, clock, to_the_game + "{text " + folder.file("puzzle.bin") + "}{Esc}"), 0);
    return trimmed(row_of(read_file(folder.file("puzzle.bin")), 10));
}

const char* handle_of(const std::string& letters) {
    for (const char* handle : guess::member_table) {
        std::string a = handle, b = letters;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a == b) return handle;
    }
    return nullptr;
}

// Cursor keys and Enters that sort the puzzle into the handle; counts the swaps.
std::string solving_keys(std::string puzzle, const std::string& answer, int& swaps) {
    std::string keys;
    int cursor = 0;
    auto go_to = [&](int place) {
        for (; cursor < place; ++cursor) keys += "{Right}";
        for (; cursor > place; --cursor) keys += "{Left}";
    };
    swaps = 0;
    for (int i = 0; i < int(puzzle.size()); ++i) {
        if (puzzle[i] == answer[i]) continue;
        int j = i + 1;
        while (puzzle[j] != answer[i]) ++j;
        go_to(i);
        keys += "{Enter}";
        go_to(j);
        keys += "{Enter}";
        std::swap(puzzle[i], puzzle[j]);
        ++swaps;
    }
    if (swaps == 0) keys = "{Right}";  // already in order: the first key wins
    return keys;
}

TEST(GuessmemRun, AWholeGameSolvedWithPlannedSwaps) {
    TempDir folder("guessmem");
    const std::string puzzle = first_puzzle(folder, "09:30:00");
    const char* answer = handle_of(puzzle);
    ASSERT_NE(answer, nullptr) << puzzle;
    int swaps = 0;
    std::string keys = solving_keys(puzzle, answer, swaps);
    ASSERT_EQ(guessmem(folder, "09:30:00", to_the_game + keys + "n"), 0);
    std::string screen = read_file(folder.file("screen.bin"));
    EXPECT_EQ(trimmed(row_of(screen, 12)), answer);
    EXPECT_EQ(trimmed(row_of(screen, 14)), "Correct!");
    EXPECT_EQ(trimmed(row_of(screen, 16)), "You made it in " + std::to_string(swaps) + " guesses.");
    EXPECT_EQ(trimmed(row_of(screen, 18)), "Do you wanna play again (Y/N) ?");
}

TEST(GuessmemRun, AnotherClockGivesAnotherGame) {
    TempDir folder("guessmem");
    std::string at_half_past_nine = first_puzzle(folder, "09:30:00");
    EXPECT_EQ(first_puzzle(folder, "09:30:00"), at_half_past_nine);
    EXPECT_NE(first_puzzle(folder, "17:45:12"), at_half_past_nine);
}

TEST(GuessmemRun, EscDuringPlayEndsWithAClearScreen) {
    TempDir folder("guessmem");
    EXPECT_EQ(guessmem(folder, "09:30:00", to_the_game + "{Esc}"), 0);
    std::string screen = read_file(folder.file("screen.bin"));
    ASSERT_EQ(screen.size(), 4000u);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(trimmed(row_of(screen, row)), "") << row;
}

}  // namespace
