// The VGA CRT controller (3D4h index, 3D5h data; 3B4h/3B5h in the
// monochrome mode): timing, start address, cursor, line compare.
#include "machine/indexed_registers.h"

namespace pc {

namespace {

// Registers 0-7 are write-protected while bit 7 of register 11h is set,
// but for the line-compare bit of the overflow register.
void crtc_write(uint16_t port, uint8_t value) {
    Vga& v = shared_state->vga;
    const bool data_port = port & 1;
    if (data_port && v.crtc_index < 8 && (v.crtc[0x11] & 0x80)) {
        if (v.crtc_index == 7) v.crtc[7] = uint8_t((v.crtc[7] & ~0x10) | (value & 0x10));
        return;
    }
    indexed_write<&Vga::crtc_index, &Vga::crtc>(port, value);
}

}  // namespace

void register_crtc_ports() {
    register_ports(0x3B4, 0x3B5, indexed_read<&Vga::crtc_index, &Vga::crtc>, crtc_write);
    register_ports(0x3D4, 0x3D5, indexed_read<&Vga::crtc_index, &Vga::crtc>, crtc_write);
}

}  // namespace pc
