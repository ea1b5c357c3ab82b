// The player's clock: PIT channel 0 sped up to about 70.3 Hz, close to the
// VGA's refresh, with the system's own tick handler called on every fourth
// interrupt only (the DOS clock falls behind while an animation plays).
#pragma once

#include <cstdint>

namespace fli {

void take_over_timer();
void give_back_timer();
uint32_t read_tick_count();

}  // namespace fli
