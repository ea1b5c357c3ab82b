// The guessing game on an in-process machine with scripted random draws:
// the play loop's keys, the cursor's ends, the swap count, the win screen,
// centring, the flying title and the exits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guess/effects.h"
#include "guess/guess_state.h"
#include "guess/guessmem.h"
#include "guess/play.h"
#include "guess/random.h"
#include "guess/shuffle.h"
#include "machine/fresh_program.h"
#include "machine/pc.h"
#include "machine/testing.h"

namespace {

using pc::testing::with_keys;

// Every test starts from a fresh game, with no draws scripted.
const bool fresh_game = pc::testing::reset_before_each_test([] {
    guess::reset_guess_state();
    guess::script_random(nullptr, 0);
});

enum Handle { tarvolo, brummel, flopnar, zimba, pirrwelt, quabo, humpelrad };

// Draws for one game: the handle's number, then the shuffle's places.
std::vector<int> game(Handle handle, std::vector<int> places) {
    places.insert(places.begin(), int(handle));
    return places;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Played {
    int code;
    uint64_t ns;
};

Played play(pc::testing::Machine& m, const std::vector<int>& draws) {
    guess::script_random(draws.data(), int(draws.size()));
    Played p{};
    uint64_t start = m.now_ns();
    p.code = m.run([] {
        guess::play_games();
        return 0;
    });
    p.ns = m.now_ns() - start;
    guess::script_random(nullptr, 0);
    return p;
}

// What a reader sees of a row: letters written in black on black are gone.
std::string visible_row(pc::testing::Machine& m, int row) {
    std::string s;
    for (int column = 1; column <= 80; ++column) {
        uint8_t attr = m.attr_at(column, row);
        s += (attr & 0x0F) == (attr >> 4 & 0x07) ? ' ' : char(m.char_at(column, row));
    }
    return s;
}

std::string text_at(pc::testing::Machine& m, int column, int row, size_t length) {
    return m.row_text(row).substr(size_t(column - 1), length);
}

// The line under "Correct!" that counts the swaps.
std::string count_line(pc::testing::Machine& m) { return text_at(m, 26, 16, 26); }

// The cursor is back as DOS keeps it: lines 5 to 6.
void expect_cursor_restored(pc::testing::Machine& m) {
    EXPECT_EQ(m.state().bda[pc::bda::cursor_end_line], 0x06);
    EXPECT_EQ(m.state().bda[pc::bda::cursor_start_line], 0x05);
}

void expect_screen_cleared(pc::testing::Machine& m) {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(m.row_text(row), std::string(80, ' ')) << row;
}

// Zimba shuffled as "iZmba": the first two letters change places.
const std::vector<int> i_z_m_b_a = game(zimba, {2, 1, 3, 4, 5});
// Zimba shuffled as "aimbZ": the first and the last letter change places.
const std::vector<int> a_i_m_b_z = game(zimba, {5, 2, 3, 4, 1});

TEST(Play, EnterTwiceOnOneLetterCountsOneGuessAndChangesNothing) {
    pc::testing::Machine m(with_keys("{Enter}{Enter}{Enter}{Right}{Enter}n"));
    Played p = play(m, i_z_m_b_a);
    EXPECT_EQ(p.code, 0);
    // Row 10 was last drawn before the final swap; row 12 shows the answer.
    EXPECT_EQ(text_at(m, 36, 10, 5), "iZmba");
    EXPECT_EQ(text_at(m, 36, 12, 5), "Zimba");
    EXPECT_EQ(count_line(m), "You made it in 2 guesses. ");
}

TEST(Play, TheCursorStopsAtTheFirstAndTheLastLetter) {
    pc::testing::Machine m(with_keys("{Left}{Left}{Enter}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}n"));
    play(m, a_i_m_b_z);
    EXPECT_EQ(text_at(m, 36, 12, 5), "Zimba");
    // One swap, and the plural stays.
    EXPECT_EQ(count_line(m), "You made it in 1 guesses. ");
    // The cursor rests on the last letter, on blue.
    EXPECT_EQ(m.attr_at(40, 10), 0x1F);
    EXPECT_EQ(m.attr_at(36, 10), 0x0F);
}

TEST(Play, AnyOtherFirstKeyWaitsForASecondKeyThatCountsInstead) {
    // "a" then Esc: Esc does not end the game. "b" then Enter: Enter does
    // not pick up. Enter picks up "i"; "x" then "M" moves right; Enter drops.
    pc::testing::Machine m(with_keys("a{Esc}b{Enter}{Enter}xM{Enter}n"));
    Played p = play(m, i_z_m_b_a);
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(text_at(m, 35, 14, 8), "Correct!");
    EXPECT_EQ(count_line(m), "You made it in 1 guesses. ");
}

TEST(Play, AShuffleThatLeavesTheHandleEndsAfterTheFirstKeyWithNoGuesses) {
    // Places 0 and places already taken are drawn again.
    const std::vector<int> unchanged = game(zimba, {0, 1, 1, 0, 2, 3, 2, 4, 5});
    for (const char* keys : {"{Right}n", "{Enter}n", "qzn"}) {
        pc::testing::Machine m(with_keys(keys));
        play(m, unchanged);
        EXPECT_EQ(text_at(m, 35, 14, 8), "Correct!") << keys;
        EXPECT_EQ(count_line(m), "You made it in 0 guesses. ") << keys;
    }
}

TEST(Play, WithRepeatedLettersAnyArrangementThatSpellsTheHandleWins) {
    // Brummel as "Brmmuel": the first m was put in place 3, the second in 4.
    // Swapping places 3 and 5 moves the first m behind the second one.
    pc::testing::Machine m(with_keys("{Right}{Right}{Enter}{Right}{Right}{Enter}n"));
    play(m, game(brummel, {1, 2, 5, 3, 4, 6, 7}));
    EXPECT_EQ(text_at(m, 35, 12, 7), "Brummel");
    EXPECT_EQ(count_line(m), "You made it in 1 guesses. ");
}

TEST(Play, PuzzleRowsAreCentredByTheirLengthRoundingDown) {
    struct Case {
        Handle handle;
        const char* name;
        int column;  // 38 - length div 2
    };
    const Case cases[] = {
        {zimba, "Zimba", 36}, {tarvolo, "Tarvolo", 35}, {pirrwelt, "Pirrwelt", 34}, {humpelrad, "Humpelrad", 34},
        {flopnar, "Flopnar", 35}, {quabo, "Quabo", 36},
    };
    for (const Case& c : cases) {
        std::vector<int> places;
        for (size_t i = 1; i <= std::strlen(c.name); ++i) places.push_back(int(i));
        pc::testing::Machine m(with_keys("{Right}n"));
        play(m, game(c.handle, places));
        size_t length = std::strlen(c.name);
        EXPECT_EQ(text_at(m, c.column, 10, length), c.name) << c.name;
        EXPECT_EQ(m.char_at(c.column - 1, 10), ' ') << c.name;
        EXPECT_EQ(m.char_at(c.column + int(length), 10), ' ') << c.name;
        EXPECT_EQ(text_at(m, c.column, 12, length), c.name) << c.name;
        EXPECT_EQ(m.attr_at(c.column, 12), 0x84) << c.name;  // blinking red
    }
}

TEST(Play, WinScreenShowsItsLinesWhereAndInTheColoursTheyShould) {
    pc::testing::Machine m(with_keys("{Enter}{Right}{Enter}n"));
    play(m, i_z_m_b_a);
    const std::string guess_line = "Guess which gL0MbA! - member who hides behind these letters!";
    EXPECT_EQ(text_at(m, 10, 8, guess_line.size()), guess_line);
    EXPECT_EQ(m.attr_at(10, 8), 0x02);
    EXPECT_EQ(text_at(m, 35, 14, 8), "Correct!");
    EXPECT_EQ(m.attr_at(35, 14), 0x02);
    EXPECT_EQ(m.attr_at(26, 16), 0x02);
    const std::string again = "Do you wanna play again (Y/N) ?";
    EXPECT_EQ(text_at(m, 23, 18, again.size()), again);
    EXPECT_EQ(m.attr_at(23, 18), 0x02);
    for (int row : {9, 11, 13, 15, 17, 19}) EXPECT_EQ(m.row_text(row), std::string(80, ' ')) << row;
    // Any answer but Y or y ends with the cursor back and the screen kept.
    expect_cursor_restored(m);
}

TEST(Play, EveryGameCountsItsOwnSwaps) {
    pc::testing::Machine m(with_keys("{Left}{Enter}{Right}{Right}{Right}{Right}{Enter}y"  // aimbZ: 1 swap
                                     "{Right}Y"                                          // Zimba as it is: 0
                                     "{Enter}{Right}{Enter}n"));                         // iZmba: 1 swap
    Played p = play(m, a_i_m_b_z + game(zimba, {1, 2, 3, 4, 5}) + i_z_m_b_a);
    EXPECT_EQ(p.code, 0);
    // The third game: one swap of its own, not three of all games together.
    EXPECT_EQ(count_line(m), "You made it in 1 guesses. ");
}

TEST(Play, EscEndsWithAClearedScreenAndTheCursorRestored) {
    pc::testing::Machine m(with_keys("{Enter}{Esc}"));
    Played p = play(m, i_z_m_b_a);
    EXPECT_EQ(p.code, 0);
    expect_screen_cleared(m);
    expect_cursor_restored(m);
}

TEST(Shuffle, DrawsFromZeroToTheLengthUntilAFreePlaceComes) {
    pc::testing::Machine m;
    guess::Puzzle puzzle;
    m.run([&] {
        // 5 letters: draws are taken modulo 6; 0 and taken places are drawn again.
        const int draws[] = {0, 6 + 3, 3, 0, 5, 4, 4, 1, 2};
        guess::script_random(draws, 9);
        guess::shuffle_letters("Quabo", puzzle);
        guess::script_random(nullptr, 0);
        return 0;
    });
    EXPECT_EQ(puzzle.length, 5);
    EXPECT_EQ(std::string(puzzle.letters + 1, 5), "boQau");
}

TEST(Random, TheClockSeedsTheGenerator) {
    auto draws_at = [](int hour, int minute, int second) {
        pc::testing::Options options;
        options.clock_h = hour;
        options.clock_m = minute;
        options.clock_s = second;
        pc::testing::Machine m(options);
        std::vector<int> drawn;
        m.run([&] {
            guess::randomize();
            for (int i = 0; i < 16; ++i) drawn.push_back(guess::random_number(7));
            return 0;
        });
        return drawn;
    };
    std::vector<int> first = draws_at(12, 0, 0);
    EXPECT_EQ(first, draws_at(12, 0, 0));
    EXPECT_NE(first, draws_at(13, 14, 15));
    for (int d : first) {
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 7);
    }
}

TEST(FlyIn, LettersComeToRestOneColumnRightOfXInWhiteOrRandomColours) {
    pc::testing::Machine m;
    m.run([] {
        guess::fly_in_text("abcd", 0, 5, false);   // even length: x = 38
        guess::fly_in_text("abcde", 0, 6, false);  // odd length: x = 38
        guess::fly_in_text(guess::title, 40 - int(std::strlen(guess::title)) / 2, 10, true);
        return 0;
    });
    EXPECT_EQ(visible_row(m, 5), std::string(38, ' ') + "abcd" + std::string(38, ' '));
    EXPECT_EQ(visible_row(m, 6), std::string(38, ' ') + "abcde" + std::string(37, ' '));
    EXPECT_EQ(m.attr_at(39, 5) & 0x0F, 15);
    const std::string title = guess::title;
    ASSERT_EQ(title.size(), 69u);
    EXPECT_EQ(visible_row(m, 10), std::string(6, ' ') + title + std::string(5, ' '));
    for (int column = 7; column <= 75; ++column) {
        int colour = m.attr_at(column, 10) & 0x0F;
        EXPECT_GE(colour, 1) << column;
        EXPECT_LE(colour, 14) << column;
    }
}

TEST(FlyIn, AKeyEndsTheProgramAtOnceAndStaysInTheBuffer) {
    pc::testing::Machine m(with_keys("{wait 300}q"));
    uint64_t start = m.now_ns();
    int code = m.run([] { return guess::run_guessmem(); });
    uint64_t took = m.now_ns() - start;
    EXPECT_EQ(code, 0);
    EXPECT_GE(took, 300'000'000u);
    EXPECT_LT(took, 330'000'000u);
    expect_screen_cleared(m);
    expect_cursor_restored(m);
    uint16_t waiting = 0;
    bool any = false;
    m.run([&] {
        any = pc::keyboard_peek(waiting);
        return 0;
    });
    EXPECT_TRUE(any);
    EXPECT_EQ(waiting & 0xFF, 'q');
}

TEST(Start, TheHelpQuestionFollowsTheTitle) {
    pc::testing::Machine m(with_keys("{wait 20000}n"));
    m.run([] {
        guess::show_title_and_help();
        return 0;
    });
    const std::string question = "Do you want help (Y/N) ?";
    EXPECT_EQ(text_at(m, 27, 12, question.size()), question);
    EXPECT_EQ(m.attr_at(27, 12), 0x0F);
    EXPECT_EQ(text_at(m, 7, 10, 7), "Welcome");
    // The cursor is hidden.
    EXPECT_EQ(m.state().bda[pc::bda::cursor_end_line], 0x07);
    EXPECT_EQ(m.state().bda[pc::bda::cursor_start_line], 0x26);
}

}  // namespace
