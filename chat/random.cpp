/*
 * Draws advance the generator state kept in `chat_state`, unless a replacement is installed, which
 * answers instead and leaves that state alone.
 */
#include "chat/random.h"

#include "chat/chat_state.h"
#include "machine/pc.h"

namespace chat {

namespace {
RandomSource replacement = nullptr;
}  // namespace

void seed_random(uint32_t seed) { chat_state.random_state = seed; }

void seed_random_from_clock() {
    pc::DosTime t = pc::dos_get_time();
    // Hundredths of a second since midnight: 12:00:00.00 gives 4320000.
    seed_random(((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths);
}

int random_draw(int n) {
    if (replacement) return replacement(n);
    return int(pc::random_next(chat_state.random_state, uint32_t(n))) + 1;
}

void set_random_source(RandomSource source) { replacement = source; }

}  // namespace chat
