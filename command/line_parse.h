// Splitting a command line into its command word and the rest.
#pragma once

#include <cstddef>

namespace command {

bool is_blank(char c);
// Characters that end a command word, as DOS's own parser sees them.
bool is_word_end(char c);
const char* skip_blanks(const char* text);
// Copies the command word at `line` (after blanks) into `word`, upper-cased,
// at most `capacity` - 1 characters; returns where the rest of the line
// starts, or nullptr when the word is longer than fits.
const char* take_word(const char* line, char* word, size_t capacity);
bool same_text(const char* a, const char* b);  // ignoring case
char upper(char c);

}  // namespace command
