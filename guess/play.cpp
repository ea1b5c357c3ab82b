/*
 * Runs the guessing games: play_games starts one, then alternates draw_puzzle and take_key until
 * solved is true, and praise_and_ask_again decides whether another follows. The steps share
 * guess_state.game, which holds the answer, the puzzle, the cursor, the picked-up letter and the
 * swap count. The win is tested after a key, not before the first one, and the winning swap is not
 * redrawn on row 10; row 12 shows the finished word.
 */
#include "guess/play.h"

#include <cstdio>
#include <cstring>

#include "guess/effects.h"
#include "guess/guess_state.h"
#include "guess/random.h"
#include "guess/shuffle.h"
#include "machine/pc.h"

namespace guess {

namespace {

constexpr char enter = 13, esc = 27, left_key = 75, right_key = 77;
constexpr uint8_t black = 0, blue = 1, green = 2, white = 15, blinking_red = 132;
bool solved() {
    int length = int(std::strlen(guess_state.game.answer));
    return length == guess_state.game.puzzle.length &&
           std::memcmp(guess_state.game.puzzle.letters + 1, guess_state.game.answer, size_t(length)) == 0;
}

// Integer division gives 8 and 9 letters the same start, 38 - 4 = 34.
int puzzle_column() { return 38 - guess_state.game.puzzle.length / 2; }

void draw_puzzle() {
    pc::con_gotoxy(puzzle_column(), 10);
    pc::con_text_color(white);
    for (int i = 1; i <= guess_state.game.puzzle.length; ++i) {
        pc::con_text_background(i == guess_state.game.cursor ? blue : black);
        pc::con_write(guess_state.game.puzzle.letters[i]);
    }
    pc::con_text_background(black);
}

void quit_game() {
    restore_cursor();
    pc::con_text_color(white);
    pc::con_clrscr();
    pc::dos_exit(0);
}

// One key, or a pair: anything but Enter and Esc is followed by the key
// that counts (the scan code of an arrow key, or whatever comes next).
void take_key() {
    // The second read replaces the first key, so a typed letter can act as an arrow: "x" then "M"
    // (code 77) moves right. Enter reads no second key and matches neither arrow below.
    char key = pc::con_readkey();
    bool selection = false;
    if (key == esc) quit_game();
    if (key == enter) selection = true;
    else key = pc::con_readkey();

    if (key == left_key && guess_state.game.cursor > 1) --guess_state.game.cursor;
    if (key == right_key && guess_state.game.cursor < guess_state.game.puzzle.length) ++guess_state.game.cursor;

    if (!selection) return;
    char* under = &guess_state.game.puzzle.letters[guess_state.game.cursor];
    // The first Enter only copies the letter and its place; the puzzle changes at the second. With
    // "iZmba", "i" held from 1 and the cursor on 2, place 1 gets "Z" before "i" overwrites place
    // 2.
    if (guess_state.game.held == nothing_held) {
        guess_state.game.held = *under;
        guess_state.game.held_from = guess_state.game.cursor;
    } else {
        ++guess_state.game.swaps;
        guess_state.game.puzzle.letters[guess_state.game.held_from] = *under;
        *under = guess_state.game.held;
        guess_state.game.held = nothing_held;
    }
}

void start_game() {
    // A puzzle that is already solved can be won by an Enter that picks up a letter, so a held
    // letter may remain from the last game.
    guess_state.game.held = nothing_held;
    guess_state.game.swaps = 0;  // each game counts its own swaps
    pc::con_text_color(white);
    pc::con_text_background(black);
    guess_state.game.cursor = 1;
    pc::con_clrscr();
    // Seeding comes before both the choice of the answer and the shuffle, which draw from the same
    // generator.
    randomize();
    guess_state.game.answer = member_table[random_number(member_count)];
    shuffle_letters(guess_state.game.answer, guess_state.game.puzzle);
    pc::con_gotoxy(10, 8);
    pc::con_text_color(green);
    pc::con_writeln("Guess which gL0MbA! - member who hides behind these letters!");
    pc::con_text_color(white);
}

bool praise_and_ask_again() {
    pc::con_gotoxy(puzzle_column(), 12);
    pc::con_text_color(blinking_red);
    pc::con_write(guess_state.game.puzzle.letters + 1, size_t(guess_state.game.puzzle.length));
    pc::con_writeln();
    pc::con_gotoxy(35, 14);
    pc::con_text_color(green);
    pc::con_writeln("Correct!");
    pc::con_gotoxy(26, 16);
    // The fixed text takes 24 characters and an int at most 11, so the line fits.
    char count[48];
    std::snprintf(count, sizeof count, "You made it in %d guesses.", guess_state.game.swaps);
    pc::con_writeln(count);
    pc::con_gotoxy(23, 18);
    pc::con_writeln("Do you wanna play again (Y/N) ?");
    char key = pc::con_readkey();
    return key == 'Y' || key == 'y';
}

}  // namespace

void play_games() {
    do {
        start_game();
        do {
            draw_puzzle();
            take_key();
        } while (!solved());
    } while (praise_and_ask_again());
    restore_cursor();
}

}  // namespace guess
