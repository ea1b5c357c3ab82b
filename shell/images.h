// The shell's built-in text images (cells of character and attribute).
#pragma once

#include <cstdint>

namespace shell {

extern const uint8_t* const logo_image;      // 9 rows of 80 cells
extern const uint8_t* const menu_image;      // 25 rows of 80 cells
extern const uint8_t* const help_image;      // 25 rows of 79 cells
extern const uint8_t* const farewell_image;  // 50 rows of 79 cells

}  // namespace shell
