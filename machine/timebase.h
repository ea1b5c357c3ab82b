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

// Lines a frame in BIOS video mode `mode`: 525 in the 480-line modes 11h
// and 12h, 449 in every other.
inline uint64_t vga_frame_lines(uint8_t mode) {
    mode &= 0x7F;
    return mode == 0x11 || mode == 0x12 ? vga_lines_480 : vga_lines_400;
}

// The first moment at or after `t` at which a frame's picture starts: the
// end of its vertical retrace, when the monitor begins to draw what the
// program made during the retrace. A recording takes each frame then.
inline uint64_t picture_start_at_or_after(uint64_t t, uint64_t lines) {
    const uint64_t frame = vga_dots_per_line * lines, retrace = vga_dots_per_line * vga_retrace_lines;
    uint64_t dots = vga_dots_at(t);
    if (vga_time_of_dot(dots) < t) ++dots;
    const uint64_t n = dots <= retrace ? 0 : (dots - retrace + frame - 1) / frame;
    return vga_time_of_dot(n * frame + retrace);
}

// The frame a recording takes after the one at `t`, in a mode of `lines`
// lines a frame. At least half a frame later: after a change between the
// 400- and 480-line modes the next picture starts on the new mode's grid.
inline uint64_t next_picture_start(uint64_t t, uint64_t lines) {
    return picture_start_at_or_after(t + frame_ns_400 / 2, lines);
}

// The host's monotonic clock in ns.
int64_t host_clock_ns();

// Machine time now, as every process of the run sees it.
uint64_t machine_now(const SharedState& s);

}  // namespace pc
