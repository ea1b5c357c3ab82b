// The program image that selfpic shows: a 3-byte jump, the picture header,
// the creator text and the 768-byte palette (8-bit components), a zero area
// for the messages, code and stack, then from the next multiple of 16 the
// pixel data: per line one line of bits (1 plane), plane lines of bits, plane
// 0 first (2 to 4 planes), or one byte a pixel (8 planes); stored, or coded
// with the PCX run-length scheme one plane line after the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkselfpic {

constexpr int max_side = 4096;

struct Picture {
    int width = 0, height = 0;
    int planes = 0;                 // 1, 2, 3, 4 or 8
    uint8_t palette[256][3] = {};   // 8-bit components
    std::vector<uint8_t> pixels;    // colour number per pixel, rows from the top
};

// The image, stored or coded.
std::vector<uint8_t> make_program_image(const Picture& picture, bool rle);

// Where the picture shows whole, as selfpic's switches name the adapters:
// "CGA, EGA, VGA, Hercules".
std::string adapters_showing_whole(int width, int height, int planes);

}  // namespace mkselfpic
