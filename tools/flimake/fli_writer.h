// Writing FLI animations: a 128-byte header, one frame per picture and a
// ring frame that changes the last picture back into the first. Each frame
// holds the smallest of the pixel chunks the player knows (line-compressed
// changes, byte-run full picture, black, uncompressed) and a colour chunk
// where the palette changes (always in the first frame).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/png2pic/picture_file.h"

namespace flimake {

constexpr int width = picture_file::width;
constexpr int height = picture_file::height;
constexpr int pixel_count = picture_file::pixel_count;
constexpr int palette_bytes = picture_file::palette_size;
constexpr int largest_frame = 65057;  // what the player's frame buffer holds

// A picture as the magazine's picture files hold it: a palette of 6-bit DAC
// values, then the pixels, top row first.
using Picture = picture_file::Picture;

enum ChunkType : uint16_t { colour = 11, line_changes = 12, black = 13, byte_run = 15, copy = 16 };

// The chunk data (after the 6-byte chunk header) of each encoding.
std::vector<uint8_t> colour_chunk(const uint8_t* previous_palette, const uint8_t* palette);  // nullptr: all 256
std::vector<uint8_t> line_changes_chunk(const uint8_t* previous, const uint8_t* pixels);     // empty: no change
std::vector<uint8_t> byte_run_chunk(const uint8_t* pixels);

// A whole frame, header included; `previous` is nullptr for the first.
std::vector<uint8_t> encode_frame(const Picture* previous, const Picture& picture);

// The whole file. Speed: ticks of the player's clock (about 1/70 s) a frame.
std::vector<uint8_t> make_fli(const std::vector<Picture>& pictures, int speed);

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace flimake
