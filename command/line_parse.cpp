/*
 * Splits command text by scanning up to its NUL, which is_word_end counts as a word end, so no
 * scan here runs past it.
 */
#include "command/line_parse.h"

namespace command {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_word_end(char c) {
    return c == '\0' || is_blank(c) || c == '/' || c == ',' || c == ';' || c == '=' || c == '+' || c == '<' ||
           c == '>' || c == '|' || c == '"';
}

const char* skip_blanks(const char* text) {
    while (is_blank(*text)) ++text;
    return text;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

const char* take_word(const char* line, char* word, size_t capacity) {
    const char* p = skip_blanks(line);
    size_t n = 0;
    while (!is_word_end(*p)) {
        // Room stays for the NUL: with capacity 4, "ABC" fits, while "ABCD" returns nullptr and
        // leaves word unterminated.
        if (n + 1 >= capacity) return nullptr;
        word[n++] = upper(*p++);
    }
    word[n] = '\0';
    return p;
}

bool same_text(const char* a, const char* b) {
    while (*a && upper(*a) == upper(*b)) {
        ++a;
        ++b;
    }
    return upper(*a) == upper(*b);
}

}  // namespace command
