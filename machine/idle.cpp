// Idling in real time. A program that polls finds nothing new until
// something changes what it can see: a timer interrupt, the key script's
// next step, a value that changes by itself (the PIT counter, the retrace
// bit), a key from the host or a stop request. So instead of looking again
// and again it sleeps until the earliest of them; the host wakes it at once
// for a key or a stop. Machine time is the host's clock throughout, so the
// program sees exactly what it would have seen by looking all the time.
// Under virtual time none of this runs: the clock moves as the program looks.
#include <algorithm>

#include "machine/internal.h"

namespace pc {

namespace {

// The longest sleep: a safety net for a wake that never comes.
constexpr uint64_t max_sleep_ns = 250'000'000;
constexpr uint64_t no_deadline = UINT64_MAX;

// The earliest machine time at which something but a key or a stop request
// can change what the program sees; 0 when something already waits to be
// done, no_deadline when only a key or a stop can.
uint64_t next_change() {
    if (scan_codes_waiting() && process_state.interrupts_on && process_state.interrupt_depth == 0) return 0;
    uint64_t at = no_deadline;
    if (process_state.interrupts_on && process_state.interrupt_depth == 0) at = shared_state->next_irq0_ns;
    const KeyScript& k = shared_state->script;
    if (k.active) {
        if (k.wait_until_ns <= now_ns()) return 0;  // the script types on at the next look
        at = std::min(at, k.wait_until_ns);
    }
    return at;
}

}  // namespace

void watch_until(uint64_t t) { process_state.watch_change_ns = std::min(process_state.watch_change_ns, t); }

void sleep_until(uint64_t deadline) {
    std::atomic<uint32_t>& wake = shared_state->scan_queue.wake;
    const uint32_t seen = wake.load(std::memory_order_acquire);
    // Checked after `seen` was read, so a key or stop that comes now moves
    // the word on and the sleep below returns at once.
    if (shared_state->stop_requested.load(std::memory_order_acquire)) return;
    if (process_state.interrupts_on && process_state.interrupt_depth == 0 && !shared_state->scan_queue.empty()) return;
    if (shared_state->timeout_ns) deadline = std::min(deadline, shared_state->timeout_ns);
    const uint64_t now = now_ns();
    if (deadline <= now) return;
    deadline = std::min(deadline, now + max_sleep_ns);
    wait_for_wake(wake, seen, int64_t(deadline) + shared_state->real_base_ns);
}

uint64_t empty_look_deadline() {
    const bool spinning = !process_state.acted;
    const uint64_t watched = process_state.watch_change_ns;
    process_state.acted = false;
    process_state.watch_change_ns = no_deadline;
    // Between two empty looks the program did something else (drew, waited,
    // wrote a port): it is not spinning, and waiting here would slow it down.
    // Nor does anything move on while a handler runs.
    if (!spinning || process_state.interrupt_depth > 0) return 0;
    return std::min(next_change(), watched);
}

void idle_look() {
    const uint64_t at = empty_look_deadline();
    if (at > 0) sleep_until(at);
}

void idle_wait() {
    process_state.watch_change_ns = no_deadline;
    const uint64_t at = next_change();
    if (at > 0) sleep_until(at);
}

}  // namespace pc
