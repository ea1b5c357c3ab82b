// The magazine's picture file (shell/picture_layout.h): reading and writing
// it, and the indexed PNG that an editor works on. In a PNG the palette
// holds 8-bit components; the DAC value is the top six bits (component >> 2),
// and a DAC value v is written back as v << 2 | v >> 4 so that the PNG shows
// the full range and converts back to the same v.
#pragma once

#include <cstdint>
#include <string>

#include "shell/picture_layout.h"

namespace picture_file {

constexpr int width = shell::picture_width;
constexpr int height = shell::picture_height;
constexpr int header_size = sizeof shell::PictureLayout::unused;
constexpr int palette_size = sizeof shell::PictureLayout::palette;
constexpr int pixel_count = sizeof shell::PictureLayout::pixels;
constexpr int file_size = sizeof(shell::PictureLayout);

struct Picture {
    uint8_t palette[palette_size];  // 6-bit values, entry 0 first
    uint8_t pixels[pixel_count];
};

inline uint8_t dac_from_8bit(uint8_t component) { return uint8_t(component >> 2); }
inline uint8_t dac_to_8bit(uint8_t dac) { return uint8_t((dac & 63) << 2 | (dac & 63) >> 4); }

// Each returns false and sets `error` to a message that names the file.
bool read_png(const std::string& path, Picture& picture, std::string& error);
bool write_png(const std::string& path, const Picture& picture, std::string& error);
bool read_pic(const std::string& path, Picture& picture, std::string& error);
bool write_pic(const std::string& path, const Picture& picture, std::string& error);

// A converter's whole run, IN and OUT its two arguments: reads IN with
// `read`, writes OUT with `write`. Returns the exit code: 2 after a usage
// line, 1 after the error, named by `program`, on stderr; 0.
using ReadFile = bool (*)(const std::string& path, Picture& picture, std::string& error);
using WriteFile = bool (*)(const std::string& path, const Picture& picture, std::string& error);
int convert(int argc, char** argv, const char* program, const char* files, ReadFile read, WriteFile write);

}  // namespace picture_file
