// Machine time and the VGA's refresh, for the machine and the host alike.
//
// Machine time is nanoseconds since the machine was made. In real time it is
// the host's monotonic clock less the moment the machine was made; under
// virtual time it is a counter that only what the program does moves on.
//
// The VGA draws every mode from its 25.175 MHz dot clock, 800 dots a line:
// 449 lines a frame in the 200-, 350- and 400-line modes (70.09 Hz), 525 in
// the 480-line modes (59.94 Hz). The first 45 lines of each frame are the
// vertical retrace. Frame boundaries are kept exact in dots, so frame n
// starts at n * 359,200 dots whatever the rounding of a frame in ns.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

#include "machine/state.h"

namespace pc {

constexpr uint64_t vga_dot_clock_hz = 25'175'000;
constexpr uint64_t vga_dots_per_line = 800;
constexpr uint64_t vga_lines_400 = 449;      // frame of the 200-, 350- and 400-line modes
constexpr uint64_t vga_lines_480 = 525;      // frame of the 480-line modes
constexpr uint64_t vga_retrace_lines = 45;   // at the start of every frame
constexpr uint64_t vga_visible_dots = 640;   // of a line; the rest is horizontal blanking

// One frame in ns, rounded down: 14,268,123 ns (70.09 Hz) and 16,683,217 ns (59.94 Hz).
constexpr uint64_t frame_ns_400 = vga_dots_per_line * vga_lines_400 * 1'000'000'000 / vga_dot_clock_hz;
constexpr uint64_t frame_ns_480 = vga_dots_per_line * vga_lines_480 * 1'000'000'000 / vga_dot_clock_hz;

// Dots the VGA has drawn by machine time `t`, and the first time at which it
// has drawn `dots`.
inline uint64_t vga_dots_at(uint64_t t) {
    return uint64_t((unsigned __int128)t * vga_dot_clock_hz / 1'000'000'000);
}
inline uint64_t vga_time_of_dot(uint64_t dots) {
    return uint64_t(((unsigned __int128)dots * 1'000'000'000 + vga_dot_clock_hz - 1) / vga_dot_clock_hz);
}

// The frame shown at machine time `t` in a mode of `lines` lines a frame.
inline uint64_t frame_number(uint64_t t, uint64_t lines = vga_lines_400) {
    return vga_dots_at(t) / (vga_dots_per_line * lines);
}

// The host's monotonic clock in ns.
int64_t host_clock_ns();

// Machine time now, as every process of the run sees it.
uint64_t machine_now(const SharedState& s);

}  // namespace pc
