// The VGA graphics controller (3CEh index, 3CFh data): set/reset, rotate,
// read map, write and read modes, bit mask.
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void graphics_controller_write(uint16_t port, uint8_t value) {
    Vga& v = S->vga;
    if (port == 0x3CE) v.gc_index = value & 15;
    else v.gc[v.gc_index & 15] = value;
}

uint8_t graphics_controller_read(uint16_t port) {
    const Vga& v = S->vga;
    return port == 0x3CE ? v.gc_index : v.gc[v.gc_index & 15];
}

}  // namespace

void register_graphics_controller_ports() {
    register_ports(0x3CE, 0x3CF, graphics_controller_read, graphics_controller_write);
}

}  // namespace pc
