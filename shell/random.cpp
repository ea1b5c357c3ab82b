#include "shell/random.h"

#include "machine/pc.h"

namespace shell {

namespace {
uint32_t random_seed;
}

void reseed_random() {
    pc::DosTime t = pc::dos_get_time();
    random_seed = ((uint32_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

uint16_t random_number(uint16_t n) {
    random_seed = random_seed * 134775813u + 1u;
    return uint16_t((uint64_t(random_seed) * n) >> 32) + 1;
}

}  // namespace shell
