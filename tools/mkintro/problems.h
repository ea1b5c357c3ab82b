// What is wrong with an intro's folder, one "FILE:LINE: message" each.
#pragma once

#include <string>
#include <vector>

#include "tools/textart/textart.h"

namespace mkintro {

struct Problems {
    std::vector<std::string> list;
    void add(const std::string& file, int line, const std::string& what) {
        list.push_back(file + ":" + std::to_string(line) + ": " + what);
    }
    void add(const std::string& file, const std::string& what) { list.push_back(file + ": " + what); }
};

// A file's lines, as the text-art reader takes them.
using textart::split_lines;

// A whole decimal number from 0 to `most`; false otherwise.
bool parse_number(const std::string& word, long most, long& value);

// The words of a line, split at spaces and tabs.
std::vector<std::string> split_words(const std::string& line);

// Where the rest of `line` begins after its first `count` words and the
// blanks that follow them.
size_t after_words(const std::string& line, int count);

}  // namespace mkintro
