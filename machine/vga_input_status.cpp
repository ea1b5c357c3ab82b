// Input status register 1 (3DAh, 3BAh in the monochrome mode): the
// retrace and blanking bits with their timing. A read resets the attribute
// controller's flip-flop.
#include "machine/internal.h"
#include "machine/port_table.h"
#include "machine/timebase.h"

namespace pc {

namespace {

uint64_t frame_dots() { return vga_dots_per_line * vga_frame_lines(S->bda[0x49]); }
constexpr uint64_t retrace_dots = vga_dots_per_line * vga_retrace_lines;

bool in_retrace(uint64_t t) { return vga_dots_at(t) % frame_dots() < retrace_dots; }

bool in_blank(uint64_t t) { return in_retrace(t) || vga_dots_at(t) % vga_dots_per_line >= vga_visible_dots; }

uint8_t input_status_read(uint16_t) { return status_register_read(); }

}  // namespace

uint64_t next_retrace_change(uint64_t t) {
    const uint64_t dots = vga_dots_at(t);
    const uint64_t phase = dots % frame_dots();
    const uint64_t start = dots - phase;
    return vga_time_of_dot(phase < retrace_dots ? start + retrace_dots : start + frame_dots());
}

uint8_t status_register_read() {
    uint64_t t = now_ns();
    bool retrace = in_retrace(t);
    bool blank = in_blank(t);
    uint8_t value = uint8_t((retrace ? 0x08 : 0) | (blank ? 0x01 : 0));
    S->vga.attr_flipflop = 0;
    // A program spinning on the retrace bit: the same value read twice in a
    // row means it waits for a change, so let time run to that change.
    bool spinning = S->retrace_spin_valid && ((S->retrace_spin_value ^ value) & 0x08) == 0;
    bool retrace_began = S->retrace_spin_valid && retrace && !(S->retrace_spin_value & 0x08);
    S->retrace_spin_value = value;
    S->retrace_spin_valid = 1;
    const uint64_t next = next_retrace_change(t);
    if (spinning) {
        if (S->virtual_time) set_virtual_now(next);
        else sleep_until(next);
    }
    watch_until(next);
    // A program with its own keyboard handler never asks the BIOS; its
    // frame-by-frame wait counts as a look at the keyboard.
    if (retrace_began && !vector_is_default(0x09)) script_look();
    return value;
}

void register_input_status_ports() {
    register_ports(0x3BA, 0x3BA, input_status_read, nullptr);
    register_ports(0x3DA, 0x3DA, input_status_read, nullptr);
}

}  // namespace pc
