// The one PNG writer of the project (snapshots, frames, the editors'
// pictures and previews): 8-bit RGB, or 8-bit palette indices with their
// palette; written whole or not at all.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>

namespace pc {

struct PngPicture {
    int width = 0, height = 0;
    const uint8_t* pixels = nullptr;        // rows from the top: 3 bytes a pixel, or 1 with a palette
    const uint8_t (*palette)[3] = nullptr;  // nullptr: RGB pixels
    int palette_size = 0;                   // 1 to 256 entries with a palette
};

// False, with "cannot write PATH: REASON" in `failure` and no file left,
// when the picture is empty or the file cannot be written.
bool write_png_file(const std::string& path, const PngPicture& picture, std::string& failure);

}  // namespace pc
