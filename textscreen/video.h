// The BIOS services the text programs use: a delay, the keyboard repeat
// rate, the 80 x 50 text mode and the cursor shape.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts {

void delay_ms(uint16_t milliseconds);
void set_key_rate(uint8_t delay_code, uint8_t rate_code);
void set_80x50();
void cursor_off();
void cursor_on();

}  // namespace ts
