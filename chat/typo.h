// The wrong keys the dog hits: for each lower-case letter, the six keys
// near it on a Swedish keyboard.
#pragma once

namespace chat {

constexpr int typo_letters = 29;
constexpr int typo_choices = 6;

struct TypoEntry {
    char letter;
    char replacement[typo_choices];  // numbered 1 to 6
};
extern const TypoEntry typo_table[typo_letters];

// Draws 1 to 6 and gives that replacement for a letter of the table; any
// other character (capitals, digits, blanks, punctuation) is its own typo.
char typo_for(char c);

}  // namespace chat
