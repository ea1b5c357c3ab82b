// What the dog can answer: 62 numbered slots of phrases in code page 437.
#pragma once

namespace chat {

constexpr int phrase_slots = 62;
constexpr int max_phrase_length = 68;

// Slot n (1 to 62) is phrase_table[n - 1]; slot 30 holds an empty phrase.
extern const char* const phrase_table[phrase_slots];

}  // namespace chat
