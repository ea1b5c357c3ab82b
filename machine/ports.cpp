// I/O ports: dispatch to the register blocks, the input status register
// with its retrace timing, the keyboard controller, the speaker gate and
// the interrupt controller.
#include "machine/hooks.h"
#include "machine/internal.h"
#include "machine/timebase.h"

namespace pc {

namespace {

uint64_t frame_dots() { return vga_dots_per_line * vga_frame_lines(S->bda[0x49]); }
constexpr uint64_t retrace_dots = vga_dots_per_line * vga_retrace_lines;

bool in_retrace(uint64_t t) { return vga_dots_at(t) % frame_dots() < retrace_dots; }

bool in_blank(uint64_t t) { return in_retrace(t) || vga_dots_at(t) % vga_dots_per_line >= vga_visible_dots; }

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

std::function<void(uint16_t, uint8_t)> port_write_watch;
std::function<bool(uint16_t, uint8_t&)> port_read_answer;

uint8_t inb(uint16_t port) {
    service(Poll::port);
    if (port_read_answer) {
        uint8_t v;
        if (port_read_answer(port, v)) return v;
    }
    // Only back-to-back reads of the status register are a spin on it.
    if (port != 0x3DA && port != 0x3BA) S->retrace_spin_valid = 0;
    switch (port) {
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9: return dac_read(port);
    case 0x3DA: case 0x3BA: return status_register_read();
    case 0x3C0: case 0x3C1: case 0x3C4: case 0x3C5: case 0x3CC: case 0x3CE: case 0x3CF:
    case 0x3B4: case 0x3B5: case 0x3D4: case 0x3D5: return vga_register_read(port);
    case 0x40: case 0x41: case 0x42: return pit_read(port);
    case 0x60: return S->port60;
    case 0x61: return uint8_t(S->port61 | ((now_ns() / 15'085) & 1 ? 0x10 : 0));
    case 0x64: return S->scan_queue.empty() ? 0x1C : 0x1D;
    case 0x21: case 0xA1: return 0x00;
    case 0x201: return 0xFF;  // no joystick
    }
    return 0xFF;
}

void outb(uint16_t port, uint8_t value) {
    service(Poll::port);
    P.acted = true;
    if (port_write_watch) port_write_watch(port, value);
    S->retrace_spin_valid = 0;
    switch (port) {
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9: dac_write(port, value); return;
    case 0x3C0: case 0x3C2: case 0x3C4: case 0x3C5: case 0x3CE: case 0x3CF:
    case 0x3B4: case 0x3B5: case 0x3D4: case 0x3D5: vga_register_write(port, value); return;
    case 0x40: case 0x41: case 0x42: case 0x43: pit_write(port, value); return;
    case 0x61:
        S->port61 = value & 0x0F;
        speaker_update();
        return;
    case 0x20: case 0xA0: return;  // end of interrupt: delivery is synchronous, nothing waits on it
    }
}

uint16_t inw(uint16_t port) { return uint16_t(inb(port) | inb(uint16_t(port + 1)) << 8); }

void outw(uint16_t port, uint16_t value) {
    outb(port, uint8_t(value));
    outb(uint16_t(port + 1), uint8_t(value >> 8));
}

}  // namespace pc
