// The VGA attribute controller: index and data alternate on 3C0h behind a
// flip-flop (which a read of the input status register resets); 3C1h reads
// the selected register.
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void attribute_write(uint16_t port, uint8_t value) {
    if (port != 0x3C0) return;
    Vga& v = S->vga;
    if (!v.attr_flipflop) v.attr_index = value & 0x3F;
    else if ((v.attr_index & 0x1F) < 0x15) v.attr[v.attr_index & 0x1F] = value;
    v.attr_flipflop ^= 1;
}

uint8_t attribute_read(uint16_t port) {
    const Vga& v = S->vga;
    return port == 0x3C0 ? v.attr_index : v.attr[v.attr_index & 0x1F];
}

}  // namespace

void register_attribute_controller_ports() { register_ports(0x3C0, 0x3C1, attribute_read, attribute_write); }

}  // namespace pc
