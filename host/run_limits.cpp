/*
 * Decides when a run has lasted too long and how long its watcher may wait before checking again.
 * A limit of 0 is skipped throughout, and when both limits are reached at once the machine limit
 * is the one reported.
 */
#include "host/run_limits.h"

#include <cstdio>

namespace pc::host {

namespace {

constexpr uint64_t second = 1'000'000'000;
constexpr uint64_t virtual_look_period = second / 4;

}  // namespace

uint64_t default_wall_limit(bool virtual_time, uint64_t machine_ns) {
    if (!virtual_time || machine_ns == 0) return 0;
    // The two are equal at 10 s: a 60 s limit gives 120 s, a 5 s limit gives 15 s.
    const uint64_t twice = 2 * machine_ns, plus_ten = machine_ns + 10 * second;
    return twice > plus_ten ? twice : plus_ten;
}

Limit limit_reached(const RunLimits& limits, uint64_t machine_now_ns, uint64_t wall_ns) {
    const uint64_t machine = limits.virtual_time ? machine_now_ns : wall_ns;
    if (limits.machine_ns && machine >= limits.machine_ns) return Limit::machine;
    if (limits.wall_ns && wall_ns >= limits.wall_ns) return Limit::wall;
    return Limit::none;
}

uint64_t next_look_ns(const RunLimits& limits, uint64_t wall_ns) {
    uint64_t next = UINT64_MAX;
    auto take = [&](uint64_t t) {
        if (t < next) next = t;
    };
    if (limits.wall_ns) take(limits.wall_ns);
    // Virtual machine time can't be foretold from the wall clock, so it is polled a quarter second
    // from now; in real time the limit itself is the moment to look.
    if (limits.machine_ns) take(limits.virtual_time ? wall_ns + virtual_look_period : limits.machine_ns);
    return next;
}

std::string limit_message(const RunLimits& limits, Limit limit) {
    char text[128];
    if (limit == Limit::machine)
        std::snprintf(text, sizeof text, "pcrun: stopped after %g s of machine time (--timeout)\n",
                      double(limits.machine_ns) / second);
    else if (limit == Limit::wall)
        std::snprintf(text, sizeof text, "pcrun: stopped after %g s of wall-clock time (--wall-timeout)\n",
                      double(limits.wall_ns) / second);
    else
        text[0] = 0;
    return text;
}

}  // namespace pc::host
