// The shell's pseudo-random numbers, seeded from the time of day.
#pragma once

#include <cstdint>

namespace shell {

// Seeds from hours, minutes, seconds and hundredths of the time of day.
void reseed_random();
// A number from 1 to n.
uint16_t random_number(uint16_t n);

// The draw of the main loop that starts the chat program.
constexpr uint16_t chat_draw_range = 10000;
constexpr uint16_t chat_draw_hit = 2345;

}  // namespace shell
