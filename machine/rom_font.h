// The ROM fonts of the VGA BIOS, code page 437.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

namespace pc {

extern const uint8_t rom_font_8x16[256 * 16];
extern const uint8_t rom_font_8x14[256 * 14];  // EGA and monochrome text
extern const uint8_t rom_font_8x8[256 * 8];

}  // namespace pc
