// A 640 x 480 picture of up to 16 colours as an indexed PNG: the palette
// in 8-bit components and one index a pixel.
#pragma once

#include <cstdint>
#include <string>

namespace selfpicgen {

constexpr int width = 640, height = 480;

struct IndexedPicture {
    uint8_t palette[16][3];
    uint8_t pixels[height][width];
};

bool read_indexed_png(const std::string& path, IndexedPicture& picture, std::string& error);
bool write_indexed_png(const std::string& path, const IndexedPicture& picture, std::string& error);

}  // namespace selfpicgen
