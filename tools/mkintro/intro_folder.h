// An intro's editable folder and the data block made from it:
//
//   picture.png      320 x 200 indexed PNG: the picture and its palette
//   font.png         320 x 200 indexed PNG: the font sheet (its colour
//                    numbers count; the picture's palette colours them)
//   glyphs.txt       where each character's glyph lies on the sheet
//   text.txt         the scroll text
//   end_screen.art   the 80 x 25 text screen left behind, in text-art form
//   settings.txt     effects, steps, the strip's speed and place
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkintro/problems.h"

namespace mkintro {

// The block of the folder `dir`; false with every problem found otherwise.
bool make_block(const std::string& dir, std::vector<uint8_t>& block, Problems& problems);

// Writes the folder of a checked block into `dir` (made when missing).
bool extract_folder(const uint8_t* block, uint32_t size, const std::string& dir, std::string& error);

}  // namespace mkintro
