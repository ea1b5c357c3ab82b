// The scroll text in its editable form, text.txt. Every line's characters
// are the text, one byte each, and the ends of lines add nothing; a line
// whose first character is '#' is a comment. Commands and bytes that are not
// printable ASCII go in braces:
//
//   {restart}        start the text again from its first byte      (E7h)
//   {faster}         the strip moves one pixel a frame more         (F2h)
//   {slower}         one pixel a frame less                         (F3h)
//   {push A B D}     cycle colours A to B - 1, every D + 1 frames   (FAh A B D)
//   {pop restore}    stop the last range, its colours put back      (FBh)
//   {pop}            stop the last range, its colours as they are   (FCh)
//   {copy A B C}     colours A to B - 1 of the picture's palette
//                    to colours C onward                            (FDh A B C)
//   {spaces N}       N spaces
//   {char N}         the character of code N (not a command byte)
//   {{               a '{'
//
// The glyph map (glyphs.txt) names its characters the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkintro/problems.h"

namespace mkintro {

// One piece of a line: `count` times the character `byte`, or the command
// `byte` with its operands.
struct Piece {
    bool command = false;
    uint8_t byte = 0;
    int count = 1;
    uint8_t operands[3] = {};
    int operand_count = 0;
};

// The next piece of `line` from `at`; false with `error` set on bad notation.
bool next_piece(const std::string& line, size_t& at, Piece& piece, std::string& error);

// Bytes of the text and the line each came from.
struct ParsedText {
    std::vector<uint8_t> bytes;
    std::vector<int> lines;
};
bool parse_scroll_text(const std::string& text, const std::string& file, ParsedText& out, Problems& problems);

// The notation for the first `size` bytes of a text (zeros at its end left
// out, since the maker fills with zeros).
std::string write_scroll_text(const uint8_t* text, int size);

// A character as the notation writes it outside a text: printable ASCII
// except ' ' and '{' as itself, others as {char N}.
std::string character_notation(uint8_t c);

}  // namespace mkintro
