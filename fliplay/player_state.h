// Everything the player changes while it runs, in one record. `player_main`
// puts it back to its start values first.
#pragma once

#include <cstdint>

#include "fliplay/fli_decode.h"

namespace fli {

struct PlayerState {
    // What enter_graphics took over, for leave_graphics to give back.
    bool mode_stored = false;
    uint8_t stored_mode = 0;
    bool timer_taken = false;
    FrameBuffer buffer = {};

    // The clock, shared with the tick handler.
    volatile uint32_t tick_count = 0;
    volatile int16_t chain_countdown = 1;
    int16_t chain_reload = 1;      // ticks the system misses between two of its own
    uint32_t previous_vector = 0;  // the tick handler before the player's
};

extern PlayerState player_state;

// Puts `player_state` back to its start values: nothing taken over yet,
// the clock at 0.
void reset_player_state();

}  // namespace fli
