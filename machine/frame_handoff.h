// The host's side of handing frames over under virtual time (see
// FrameHandoff in machine/state.h): a recording takes each frame the
// monitor shows at the machine time its picture starts, while the program
// that made it waits.
#pragma once

#include <cstdint>

#include "machine/state.h"

namespace pc {

// Starts taking frames, before the first program runs: the first is due
// when the first picture starts.
void handoff_begin(SharedState& s);
// Waits up to `wait_ns` of host time for a frame; true when one is handed
// over (its machine time, as the program says, in s.frames.at_ns).
bool handoff_wait(SharedState& s, int64_t wait_ns);
// The frame is copied: the program goes on.
void handoff_release(SharedState& s);
// No more frames: every program goes on alone, a waiting one at once.
void handoff_end(SharedState& s);

}  // namespace pc
