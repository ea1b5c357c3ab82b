// The VGA attribute controller: index and data alternate on 3C0h behind a
// flip-flop (which a read of the input status register resets); 3C1h reads
// the selected register.
#include "machine/indexed_registers.h"

namespace pc {

namespace {

void attribute_write(uint16_t port, uint8_t value) {
    if (port != 0x3C0) return;
    Vga& v = shared_state->vga;
    if (!v.attr_flipflop) v.attr_index = value & 0x3F;
    else if ((v.attr_index & 0x1F) < 0x15) v.attr[v.attr_index & 0x1F] = value;
    v.attr_flipflop ^= 1;
}

}  // namespace

void register_attribute_controller_ports() {
    register_ports(0x3C0, 0x3C1, indexed_read<&Vga::attr_index, &Vga::attr>, attribute_write);
}

}  // namespace pc
