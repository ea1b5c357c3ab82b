// The member table and the shuffle of a handle's letters.
#pragma once

namespace guess {

constexpr int member_count = 7;
extern const char* const member_table[member_count];

constexpr int max_letters = 13;

// The puzzle: the answer's letters in shuffled order.
struct Puzzle {
    char letters[max_letters + 1];  // 1-based: letters[1] .. letters[length]
    int length;
};

// Puts each letter of `answer` (at most 13), in order, at a random free
// place from 1 to its length, drawing 0 .. length until one fits.
void shuffle_letters(const char* answer, Puzzle& puzzle);

}  // namespace guess
