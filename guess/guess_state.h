// Everything the game changes while it runs, in one record. `run_guessmem`
// puts it back to its start values first.
#pragma once

#include <cstdint>

#include "guess/help_picture.h"
#include "guess/shuffle.h"

namespace guess {

constexpr char nothing_held = ' ';

// The game being played.
struct Game {
    const char* answer = nullptr;
    Puzzle puzzle = {};
    int cursor = 1;             // 1 .. puzzle.length
    char held = nothing_held;   // nothing_held or the letter picked up
    int held_from = 0;
    int swaps = 0;
};

struct GuessState {
    uint32_t seed = 0;  // of the random numbers
    Game game;
    uint8_t help_picture[help_rows * help_row_bytes] = {};
};

extern GuessState guess_state;

// Puts `guess_state` back to its start values.
void reset_guess_state();

}  // namespace guess
