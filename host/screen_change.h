// Whether the monitor's picture can have changed since the last frame
// drawn: the window and the terminal draw only then, so a still screen
// costs next to nothing.
#pragma once

#include <cstdint>

#include "machine/state.h"

namespace pc::host {

// What the picture is made from, as it was at the last frame drawn.
struct ScreenInputs {
    uint8_t bda[8];
    uint8_t registers[sizeof(Vga)];
    uint8_t display[sizeof(Display)];
    uint8_t dac[sizeof(Dac::rgb) + 1];
    uint8_t font[256 * 32];
    uint8_t memory[svga_size];  // what the picture is made from: text, planes, super VGA memory
    uint8_t memory_kind;        // which memory that was
    uint64_t blink_phase;
};

// True when the picture at time_ns may differ from the one `last` was kept
// for (always on the first call with a zeroed `last`); `last` then keeps
// the new inputs.
bool screen_changed(const SharedState& s, uint64_t time_ns, ScreenInputs& last);

}  // namespace pc::host
