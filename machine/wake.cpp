// The word a waiting program sleeps on (a futex in the shared state): the
// host moves it on with every key it pushes and every stop request, so the
// program wakes at once instead of looking again and again.
#include <limits.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "machine/internal.h"
#include "machine/session.h"

namespace pc {

namespace {

uint32_t* futex_word(std::atomic<uint32_t>& word) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
    return reinterpret_cast<uint32_t*>(&word);
}

void wake_all(std::atomic<uint32_t>& word) {
    word.fetch_add(1, std::memory_order_release);
    wake_waiters(word);
}

}  // namespace

void wake_waiters(std::atomic<uint32_t>& word) {
    syscall(SYS_futex, futex_word(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

bool KeyQueue::push(const ScanEntry& e) {
    const bool queued = Ring::push(e);
    wake_all(wake);
    return queued;
}

void request_stop(SharedState& s, int32_t exit_code) {
    s.stop_exit_code = exit_code;
    s.stop_requested.store(1, std::memory_order_release);
    wake_all(s.scan_queue.wake);
}

void wait_for_wake(std::atomic<uint32_t>& word, uint32_t seen, int64_t host_deadline_ns) {
    if (host_deadline_ns <= 0) return;
    timespec until{time_t(host_deadline_ns / 1'000'000'000), long(host_deadline_ns % 1'000'000'000)};
    // Absolute, on the monotonic clock; returns at once when the word has moved on.
    syscall(SYS_futex, futex_word(word), FUTEX_WAIT_BITSET, seen, &until, nullptr, FUTEX_BITSET_MATCH_ANY);
}

}  // namespace pc
