/*
 * Splits lines of the folder's text files into words and reads strict decimal numbers for the
 * parsers. The helpers keep no state and report nothing themselves, so the wording of a problem is
 * left to the caller.
 */
#include "tools/mkintro/problems.h"

namespace mkintro {

bool parse_number(const std::string& word, long most, long& value) {
    // At most nine digits are read, so the sum stays below 1000000000 and fits a 32-bit long. On
    // failure `value` keeps what it held.
    if (word.empty() || word.size() > 9) return false;
    long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > most) return false;
    value = v;
    return true;
}

std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

size_t after_words(const std::string& line, int count) {
    size_t i = 0;
    auto blanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    blanks();
    for (int k = 0; k < count; ++k) {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        blanks();
    }
    return i;
}

}  // namespace mkintro
