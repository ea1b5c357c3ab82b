// 320 x 200 indexed PNG pictures. In a PNG the palette holds 8-bit
// components; the DAC value is the top six bits, and a DAC value v is
// written back as v << 2 | v >> 4, so that a picture read back, or shown by
// the VGA and captured, has the same colours.
#pragma once

#include <string>

#include "tools/flimake/fli_writer.h"

namespace flimake {

using picture_file::dac_from_8bit;
using picture_file::dac_to_8bit;

// Each returns false and sets `error` to a message that names the file.
bool read_indexed_png(const std::string& path, Picture& picture, std::string& error);
bool write_indexed_png(const std::string& path, const Picture& picture, std::string& error);

// Any PNG as RGB bytes (for comparing what a screen showed).
bool read_rgb_png(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb, std::string& error);

// The RGB picture the VGA shows for `picture`.
std::vector<uint8_t> rgb_of(const Picture& picture);

}  // namespace flimake
