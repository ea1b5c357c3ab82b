// The VGA CRT controller (3D4h index, 3D5h data; 3B4h/3B5h in the
// monochrome mode): timing, start address, cursor, line compare.
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

bool is_index_port(uint16_t port) { return port == 0x3B4 || port == 0x3D4; }

void crtc_write(uint16_t port, uint8_t value) {
    Vga& v = S->vga;
    if (is_index_port(port)) {
        v.crtc_index = value & 31;
        return;
    }
    // Registers 0-7 are write-protected while bit 7 of register 11h is set,
    // but for the line-compare bit of the overflow register.
    if (v.crtc_index < 8 && (v.crtc[0x11] & 0x80)) {
        if (v.crtc_index == 7) v.crtc[7] = uint8_t((v.crtc[7] & ~0x10) | (value & 0x10));
        return;
    }
    v.crtc[v.crtc_index & 31] = value;
}

uint8_t crtc_read(uint16_t port) {
    const Vga& v = S->vga;
    return is_index_port(port) ? v.crtc_index : v.crtc[v.crtc_index & 31];
}

}  // namespace

void register_crtc_ports() {
    register_ports(0x3B4, 0x3B5, crtc_read, crtc_write);
    register_ports(0x3D4, 0x3D5, crtc_read, crtc_write);
}

}  // namespace pc
