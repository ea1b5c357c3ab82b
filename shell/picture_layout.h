// The magazine's picture file as it lies on disk, 64,778 bytes: 10 bytes
// that are not used, a palette of 256 entries of red, green and blue as
// 6-bit DAC values, and 320 x 200 palette indices, top row first. The shell
// shows it (shell/picture.cpp); the editors' tools make, convert and check
// it (tools/png2pic/picture_file.h).
#pragma once

#include <cstdint>

namespace shell {

constexpr int picture_width = 320;
constexpr int picture_height = 200;

struct PictureLayout {
    uint8_t unused[10];
    uint8_t palette[256 * 3];
    uint8_t pixels[picture_width * picture_height];
};
static_assert(sizeof(PictureLayout) == 64778, "the file has no padding");

}  // namespace shell
