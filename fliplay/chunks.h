// The decoders of the chunk types the player knows. Each gets its chunk's
// data, from just after the chunk header up to `end`, and returns false when
// the data runs past `end` or would write past the screen.
#pragma once

#include <cstdint>

namespace fli {

bool decode_colours(const uint8_t* data, const uint8_t* end, bool to_screen);
bool decode_line_changes(const uint8_t* data, const uint8_t* end, uint8_t* screen);
bool decode_byte_run(const uint8_t* data, const uint8_t* end, uint8_t* screen, int rows);
void decode_black(uint8_t* screen, int32_t bytes);
bool decode_copy(const uint8_t* data, const uint8_t* end, uint8_t* screen);

// The two packet decoders packet by packet, straight onto the screen: what
// the fast rows of the ones above must match byte for byte, failures and
// all, and what those fall back on near the chunk's or the screen's end.
bool decode_line_changes_plain(const uint8_t* data, const uint8_t* end, uint8_t* screen);
bool decode_byte_run_plain(const uint8_t* data, const uint8_t* end, uint8_t* screen, int rows);

}  // namespace fli
