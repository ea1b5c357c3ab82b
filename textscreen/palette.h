// The DAC palette of the text screen: reading and writing entries, the
// retrace wait that palette writes follow, and fades of the whole palette.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts {

void wait_retrace_start();
void get_palette(uint8_t* buffer, int first, int count);
void set_palette(const uint8_t* buffer, int first, int count);
void fade_out();
void fade_in(const uint8_t* target);  // 256 entries

}  // namespace ts
