// Everything selfpic changes while it runs, in one record. `selfpic_main`
// puts it back to its start values first.
#pragma once

#include <cstdint>

#include "machine/pc.h"
#include "selfpic/adapters.h"
#include "selfpic/flow.h"
#include "selfpic/picture.h"

namespace selfpic {

struct SelfpicState {
    RunState run;
    AdapterState adapter;
    PictureHeader picture = {};
    ScreenDescription screen = {};
    DrawWork work = {};
    // The tail as DOS keeps it at PSP:80h, with room for the four characters
    // that a switch near its end compares.
    uint8_t tail[128 + 4] = {};
};

extern SelfpicState selfpic_state;

// Puts `selfpic_state` back to its start values.
void reset_selfpic_state();

}  // namespace selfpic
