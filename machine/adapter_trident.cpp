// Trident super VGAs: a read of sequencer register 0Bh gives the chip's
// version (04h on the 8900, 02h on the 8800) and switches to its new
// register set, in which register 0Eh holds the 64 KB bank with bit 1
// inverted. The 8900's mode 5Dh is 640 x 480 x 256.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

PortPair vga_index, vga_data;

uint8_t version() { return S->display.kind == display_trident8800 ? 0x02 : 0x04; }

void trident_index_write(uint16_t port, uint8_t value) {
    S->display.chip_index = value;
    vga_index.write(port, value);
}

void trident_data_write(uint16_t port, uint8_t value) {
    Display& d = S->display;
    if (d.chip_index < 0x08) return vga_data.write(port, value);
    if (d.chip_index == 0x0B) return;  // the version is read-only
    d.chip_regs[d.chip_index] = value;
    if (d.chip_index == 0x0E) svga_set_window(uint32_t((value ^ 0x02) & 0x0F) << 16);
}

uint8_t trident_data_read(uint16_t port) {
    const Display& d = S->display;
    if (d.chip_index < 0x08) return vga_data.read(port);
    if (d.chip_index == 0x0B) return version();
    return d.chip_regs[d.chip_index];
}

void register_trident_ports() {
    register_vga_ports();
    vga_index = registered_port(0x3C4);
    vga_data = registered_port(0x3C5);
    register_ports(0x3C4, 0x3C4, vga_index.read, trident_index_write);
    register_ports(0x3C5, 0x3C5, trident_data_read, trident_data_write);
}

void trident_mode_set(uint8_t) { S->display.chip_regs[0x0E] = 0x02; }

}  // namespace

const Adapter trident_adapter = {"trident", true, true, false, 0, register_trident_ports, nullptr, 0x5D, nullptr,
                                 trident_mode_set, nullptr, nullptr, nullptr};
const Adapter trident8800_adapter = {"trident8800", true, true, false, 0, register_trident_ports, nullptr, 0,
                                     nullptr, trident_mode_set, nullptr, nullptr, nullptr};

}  // namespace pc
