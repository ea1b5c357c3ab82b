// Code page 437 and Unicode: the character each of the 256 codes shows on a
// PC's screen (the control range as its glyphs, 7Fh as the house), and back.
#pragma once

#include <cstdint>

namespace pc::host {

// Unicode code point of each code page 437 code. 00h is U+0000 (a blank
// cell); no two codes share a character.
extern const uint16_t cp437_unicode[256];

// The code of a Unicode character, or -1 when code page 437 has none.
int cp437_from_unicode(uint32_t code_point);

// The UTF-8 bytes that draw code `c` in a terminal: the table's character,
// with 00h and FFh (no-break space) drawn as a plain space. Returns the
// number of bytes, 1 to 3.
int cp437_utf8(uint8_t c, char out[3]);

}  // namespace pc::host
