/*
 * Serves draws from the script while entries are left, then from the generator, whose state is the
 * seed in guess_state. Reseeding leaves the script alone.
 */
#include "guess/random.h"

#include <cstdint>

#include "guess/guess_state.h"
#include "machine/pc.h"

namespace guess {

namespace {

struct Script {
    int draws[max_scripted_draws];
    int count;
    int next;
};
Script script;

}  // namespace

void randomize() {
    pc::DosTime t = pc::dos_get_time();
    // One byte per field: 9:30:00.00 gives 0x091E0000.
    guess_state.seed = uint32_t(t.hour) << 24 | uint32_t(t.minute) << 16 | uint32_t(t.second) << 8 | t.hundredths;
}

int random_number(int range) {
    if (range < 1) return 0;
    if (script.next < script.count) {
        int d = script.draws[script.next++] % range;
        // A remainder keeps the draw's sign: -1 in range 6 stays -1 and becomes 5.
        return d < 0 ? d + range : d;
    }
    return int(pc::random_next(guess_state.seed, uint32_t(range)));
}

void script_random(const int* draws, int count) {
    if (count > max_scripted_draws) count = max_scripted_draws;
    if (count < 0) count = 0;
    for (int i = 0; i < count; ++i) script.draws[i] = draws[i];
    script.count = count;
    script.next = 0;
}

}  // namespace guess
