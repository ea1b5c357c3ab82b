// The Oak Technologies super VGA: its own index at 3DEh (read back with
// bit 6 set) and data at 3DFh; register 11h holds the write bank in its
// low and the read bank in its high four bits. Mode 53h is 640 x 480 x 256.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void oak_write(uint16_t port, uint8_t value) {
    Display& d = S->display;
    if (port == 0x3DE) {
        d.chip_index = value & 0x1F;
        return;
    }
    d.chip_regs[d.chip_index] = value;
    if (d.chip_index == 0x11) svga_set_window(uint32_t(value & 0x0F) << 16);
}

uint8_t oak_read(uint16_t port) {
    const Display& d = S->display;
    return port == 0x3DE ? uint8_t(d.chip_index | 0x40) : d.chip_regs[d.chip_index];
}

void register_oak_ports() {
    register_vga_ports();
    register_ports(0x3DE, 0x3DF, oak_read, oak_write);
}

void oak_mode_set(uint8_t) { S->display.chip_regs[0x11] = 0; }

}  // namespace

const Adapter oak_adapter = {"oak", true, true, false, 0, register_oak_ports, nullptr, 0x53, nullptr, oak_mode_set, nullptr, nullptr, nullptr};

}  // namespace pc
