/*
 * Seeds the shared generator with the hundredths of a second since midnight, and shifts its draws
 * up by one to start at 1.
 */
#include "shell/random.h"

#include "machine/pc.h"
#include "shell/shell_state.h"

namespace shell {

void reseed_random() {
    pc::DosTime t = pc::dos_get_time();
    shell_state.random_seed = ((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

uint16_t random_number(uint16_t n) {
    return uint16_t(pc::random_next(shell_state.random_seed, n) + 1);
}

}  // namespace shell
