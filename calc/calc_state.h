// Everything the calculator changes while it runs, in one record.
// `run_pentcalc` puts it back to its start values first.
#pragma once

#include <cstdint>

namespace calc {

// Standard input as a C runtime buffers it: DOS gives a line per read from
// the console (or a block from a file), ending in CR LF.
struct InputBuffer {
    char bytes[128] = {};
    uint16_t length = 0;
    uint16_t position = 0;
    bool ended = false;
    int pushed_back = -1;  // one character given back by the scanner, or -1
};

struct CalcState {
    InputBuffer input;
};

extern CalcState calc_state;

// Puts `calc_state` back to its start values.
void reset_calc_state();

}  // namespace calc
