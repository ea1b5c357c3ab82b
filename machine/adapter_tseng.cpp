// Tseng Labs super VGAs: the extension key (03h to 3BFh, then A0h to the
// mode control port 3D8h or 3B8h), attribute register 16h that keeps what
// is written, and the segment select register 3CDh: on the ET4000 write
// bank in bits 0-3, read bank in 4-7, and CRTC register 33h; on the ET3000
// write bank in bits 0-2, read bank in 3-5, and no CRTC register above 25h.
// Mode 2Eh is 640 x 480 x 256 on both.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

constexpr uint8_t segment_select = 0xCD;  // where chip_regs keeps 3CDh
PortPair vga_attribute_write, vga_attribute_read, vga_crtc_index[2], vga_crtc_data[2];

bool et4000() { return S->display.kind == display_tseng; }

void key_write(uint16_t port, uint8_t value) {
    Display& d = S->display;
    if (port == 0x3BF) d.extension_key = value == 0x03 ? 1 : 0;
    else if (d.extension_key == 1 && value == 0xA0) d.extension_key = 2;
}

void segment_write(uint16_t, uint8_t value) {
    S->display.chip_regs[segment_select] = value;
    svga_set_window(uint32_t(et4000() ? value & 0x0F : value & 0x07) << 16);
}

uint8_t segment_read(uint16_t) { return S->display.chip_regs[segment_select]; }

void attribute_write(uint16_t port, uint8_t value) {
    const Vga& v = S->vga;
    if (port == 0x3C0 && v.attr_flipflop && (v.attr_index & 0x1F) == 0x16) S->display.chip_regs[0x16] = value;
    vga_attribute_write.write(port, value);
}

uint8_t attribute_read(uint16_t port) {
    if (port == 0x3C1 && (S->vga.attr_index & 0x1F) == 0x16) return S->display.chip_regs[0x16];
    return vga_attribute_read.read(port);
}

int crtc_block(uint16_t port) { return port >= 0x3D0 ? 1 : 0; }

void crtc_index_write(uint16_t port, uint8_t value) {
    S->display.chip_index = value;
    vga_crtc_index[crtc_block(port)].write(port, value);
}

void crtc_data_write(uint16_t port, uint8_t value) {
    const uint8_t index = S->display.chip_index;
    if (index == 0x33 && et4000()) S->display.chip_regs[0x33] = value;
    else if (index < 0x26) vga_crtc_data[crtc_block(port)].write(port, value);
}

uint8_t crtc_data_read(uint16_t port) {
    const uint8_t index = S->display.chip_index;
    if (index == 0x33 && et4000()) return S->display.chip_regs[0x33];
    return index < 0x26 ? vga_crtc_data[crtc_block(port)].read(port) : 0x00;
}

void register_tseng_ports() {
    register_vga_ports();
    vga_attribute_write = registered_port(0x3C0);
    vga_attribute_read = registered_port(0x3C1);
    for (int b = 0; b < 2; ++b) {
        const uint16_t index_port = b ? 0x3D4 : 0x3B4;
        vga_crtc_index[b] = registered_port(index_port);
        vga_crtc_data[b] = registered_port(uint16_t(index_port + 1));
        register_ports(index_port, index_port, vga_crtc_index[b].read, crtc_index_write);
        register_ports(uint16_t(index_port + 1), uint16_t(index_port + 1), crtc_data_read, crtc_data_write);
    }
    register_ports(0x3C0, 0x3C0, vga_attribute_write.read, attribute_write);
    register_ports(0x3C1, 0x3C1, attribute_read, vga_attribute_read.write);
    register_ports(0x3BF, 0x3BF, nullptr, key_write);
    register_ports(0x3B8, 0x3B8, nullptr, key_write);
    register_ports(0x3D8, 0x3D8, nullptr, key_write);
    register_ports(0x3CD, 0x3CD, segment_read, segment_write);
}

void tseng_mode_set(uint8_t) { S->display.chip_regs[segment_select] = 0; }

}  // namespace

const Adapter tseng_adapter = {"tseng", true, true, false, 0, register_tseng_ports, nullptr, 0x2E, nullptr,
                               tseng_mode_set, nullptr, nullptr, nullptr};
const Adapter et3000_adapter = {"et3000", true, true, false, 0, register_tseng_ports, nullptr, 0x2E, nullptr,
                                tseng_mode_set, nullptr, nullptr, nullptr};

}  // namespace pc
