// The one reading of the host's clock that machine time is made from.
#include "machine/timebase.h"

#include <time.h>

namespace pc {

int64_t host_clock_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

uint64_t machine_now(const SharedState& s) {
    if (s.virtual_time) return s.virtual_now_ns;
    return uint64_t(host_clock_ns() - s.real_base_ns);
}

}  // namespace pc
