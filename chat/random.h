// The chat program's random draws: the runtime's generator seeded from
// the time of day. Tests put a scripted source in its place.
#pragma once

#include <cstdint>

namespace chat {

// Seeds the generator from hours, minutes, seconds and hundredths.
void seed_random_from_clock();
void seed_random(uint32_t seed);

// A whole number from 1 to n (n >= 1), every value equally likely.
int random_draw(int n);

// A replacement for the generator: returns a number from 1 to n.
// nullptr puts the generator back.
using RandomSource = int (*)(int n);
void set_random_source(RandomSource source);

}  // namespace chat
