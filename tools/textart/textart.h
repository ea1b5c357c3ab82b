// Text art and font sheets in an editable UTF-8 form, and their conversion to
// the cell tables (character byte in code page 437, attribute byte) that the
// programs draw.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace textart {

// A fault in an input file, with its place: "file:line:column: what".
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Code page 437 <-> Unicode. cp437_from_unicode gives -1 for a character
// that has no byte.
char32_t unicode_from_cp437(uint8_t byte);
int cp437_from_unicode(char32_t c);
void append_utf8(std::string& out, char32_t c);

struct Art {
    std::string name;
    int columns = 0, rows = 0;
    std::vector<uint8_t> cells;  // rows * columns * 2: character, attribute
};

struct Font {
    std::string name;
    std::vector<uint8_t> glyphs;  // 256 * 16 rows, bit 7 the leftmost pixel
};

// `file` is only used to name the place of an error.
Art parse_art(const std::string& text, const std::string& file);
Font parse_font(const std::string& text, const std::string& file);

// The .art text for a block of cells (a screen dump, for instance). The most
// common attribute becomes the default, the others get legend letters.
std::string write_art(const Art& art);
std::string write_font(const Font& font);

// The generated C++ header and source for a table named `name`.
std::string art_header(const Art& art, const std::string& origin);
std::string art_source(const Art& art);
std::string font_header(const Font& font, const std::string& origin);
std::string font_source(const Font& font);

bool is_identifier(const std::string& name);

// Lines of a file: '\n' ends a line, a '\r' before it is dropped, a byte
// order mark at the start is skipped.
std::vector<std::string> split_lines(const std::string& text);

}  // namespace textart
