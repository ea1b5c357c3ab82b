// Handing frames over to a recording under virtual time. Machine time moves
// on only here (set_virtual_now); when it passes the moment a frame's
// picture starts, the program stops at that moment until the host has
// copied the screen, so the frame shows exactly what the program had made
// by then. Without a recording the frame due is never, and the cost is one
// comparison.
#include "machine/frame_handoff.h"

#include "machine/internal.h"
#include "machine/timebase.h"

namespace pc {

namespace {

constexpr int64_t longest_wait_ns = 250'000'000;  // then look at the stop request and the host again

void hand_frames_until(uint64_t t) {
    FrameHandoff& f = shared_state->frames;
    while (f.due_ns <= t) {
        if (!f.active.load(std::memory_order_acquire)) {
            f.due_ns = UINT64_MAX;
            return;
        }
        const uint64_t at = f.due_ns;
        if (at > shared_state->virtual_now_ns) shared_state->virtual_now_ns = at;
        f.at_ns = at;
        const uint32_t n = f.handed.load(std::memory_order_relaxed) + 1;
        f.handed.store(n, std::memory_order_release);
        wake_waiters(f.handed);
        for (;;) {
            const uint32_t seen = f.taken.load(std::memory_order_acquire);
            if (seen == n || !f.active.load(std::memory_order_acquire) ||
                shared_state->stop_requested.load(std::memory_order_acquire))
                break;
            wait_for_wake(f.taken, seen, host_clock_ns() + longest_wait_ns);
        }
        f.due_ns = next_picture_start(at, vga_frame_lines(shared_state->bda[bda::video_mode]));
    }
}

}  // namespace

void set_virtual_now(uint64_t t) {
    if (t >= shared_state->frames.due_ns) hand_frames_until(t);
    shared_state->virtual_now_ns = t;
}

// ------------------------------------------------------------ host side
void handoff_begin(SharedState& s) {
    s.frames.due_ns = picture_start_at_or_after(s.virtual_now_ns, vga_frame_lines(s.bda[bda::video_mode]));
    s.frames.active.store(1, std::memory_order_release);
}

bool handoff_wait(SharedState& s, int64_t wait_ns) {
    const uint32_t seen = s.frames.handed.load(std::memory_order_acquire);
    if (seen != s.frames.taken.load(std::memory_order_relaxed)) return true;
    wait_for_wake(s.frames.handed, seen, host_clock_ns() + wait_ns);
    return s.frames.handed.load(std::memory_order_acquire) != s.frames.taken.load(std::memory_order_relaxed);
}

void handoff_release(SharedState& s) {
    s.frames.taken.store(s.frames.handed.load(std::memory_order_acquire), std::memory_order_release);
    wake_waiters(s.frames.taken);
}

void handoff_end(SharedState& s) {
    s.frames.active.store(0, std::memory_order_release);
    s.frames.taken.fetch_add(1, std::memory_order_release);
    wake_waiters(s.frames.taken);
}

}  // namespace pc
