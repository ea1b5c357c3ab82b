// The VGA's miscellaneous output register: written at 3C2h, read at 3CCh
// (bit 0: colour or monochrome I/O addresses).
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void misc_output_write(uint16_t, uint8_t value) { S->vga.misc_output = value; }
uint8_t misc_output_read(uint16_t) { return S->vga.misc_output; }

}  // namespace

void register_misc_output_ports() {
    register_ports(0x3C2, 0x3C2, nullptr, misc_output_write);
    register_ports(0x3CC, 0x3CC, misc_output_read, nullptr);
}

}  // namespace pc
