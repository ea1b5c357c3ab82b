#include "chat/random.h"

#include "chat/chat_state.h"
#include "machine/pc.h"

namespace chat {

namespace {
RandomSource replacement = nullptr;

// The upper 16 bits of the state; the low bits of such a generator repeat
// with short periods.
uint32_t next_value() {
    chat_state.random_state = chat_state.random_state * 1103515245u + 12345u;
    return chat_state.random_state >> 16;
}
}  // namespace

void seed_random(uint32_t seed) { chat_state.random_state = seed; }

void seed_random_from_clock() {
    pc::DosTime t = pc::dos_get_time();
    seed_random(((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

int random_draw(int n) {
    if (replacement) return replacement(n);
    // Values at or above the largest multiple of n are drawn again, so
    // that every result is equally likely.
    const uint32_t span = 65536;
    const uint32_t limit = span - span % uint32_t(n);
    uint32_t v;
    do {
        v = next_value();
    } while (v >= limit);
    return int(v % uint32_t(n)) + 1;
}

void set_random_source(RandomSource source) { replacement = source; }

}  // namespace chat
