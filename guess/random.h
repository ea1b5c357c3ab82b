// The game's random numbers: a linear congruential generator seeded from
// the clock. Tests can script the draws.
#pragma once

namespace guess {

void randomize();               // seeds from the DOS time of day
int random_number(int range);   // 0 .. range - 1; 0 when range < 1

// The next draws come from `draws`, in order (each taken modulo its
// range), until they run out; then the generator goes on. At most
// max_scripted_draws are kept.
constexpr int max_scripted_draws = 256;
void script_random(const int* draws, int count);

}  // namespace guess
