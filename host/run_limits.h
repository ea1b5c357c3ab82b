// The limits that end every run: machine time (--timeout) and wall-clock
// time (--wall-timeout). Both end the run with exit code 124 and a message
// that names the limit. Under --virtual-time machine time advances only
// through what the program does, so a program that stops calling the
// machine (or calls it without letting time pass) is ended by the wall
// clock; in real time machine time is wall time and the two are one limit.
#pragma once

#include <cstdint>
#include <string>

namespace pc::host {

struct RunLimits {
    bool virtual_time = false;
    uint64_t machine_ns = 0;  // --timeout; 0: none
    uint64_t wall_ns = 0;     // --wall-timeout; 0: none
};

enum class Limit { none, machine, wall };

// The wall-clock limit when none is given: under virtual time the larger of
// twice the machine limit and the machine limit plus 10 s; in real time
// none of its own (the machine limit is kept by the host clock).
uint64_t default_wall_limit(bool virtual_time, uint64_t machine_ns);

// Which limit a run has reached, `wall_ns` after its start with its machine
// clock at `machine_now_ns`.
Limit limit_reached(const RunLimits& limits, uint64_t machine_now_ns, uint64_t wall_ns);

// How long after its start (wall clock) a run should next be looked at, for
// the limits; UINT64_MAX when never. Under virtual time the machine clock
// is looked at a few times a second.
uint64_t next_look_ns(const RunLimits& limits, uint64_t wall_ns);

// "pcrun: stopped after 60 s of machine time (--timeout)".
std::string limit_message(const RunLimits& limits, Limit limit);

}  // namespace pc::host
