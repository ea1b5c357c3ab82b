// Everything the intro changes while it runs, in one record. `run_intro`
// puts it back to its start values first.
#pragma once

#include <cstdint>

#include "intro/intro_flow.h"
#include "intro/scroller.h"

namespace intro {

struct IntroState {
    ConventionalBuffers buffers = {};
    Scroller scroller = {};
    uint32_t kept_vector = 0;  // the keyboard handler before key_filter
};

extern IntroState intro_state;

// Puts `intro_state` back to its start values.
void reset_intro_state();

}  // namespace intro
