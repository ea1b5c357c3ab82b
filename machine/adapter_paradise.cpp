// The Paradise (Western Digital) super VGA: "VGA=" at C000:007Dh, the
// extended registers of the graphics controller unlocked by 05h in 0Fh,
// and PR0A (09h) placing the A000h window in 4 KB steps. Mode 5Fh is
// 640 x 480 x 256.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

PortPair vga_gc;

void paradise_gc_write(uint16_t port, uint8_t value) {
    vga_gc.write(port, value);
    const Vga& v = S->vga;
    if (v.gc_index == 0x09 && (v.gc[0x0F] & 0x07) == 0x05) svga_set_window(uint32_t(v.gc[0x09] & 0x7F) * 4096);
}

void register_paradise_ports() {
    register_vga_ports();
    vga_gc = registered_port(0x3CF);
    register_ports(0x3CF, 0x3CF, vga_gc.read, paradise_gc_write);
}

void paradise_rom(uint8_t* rom, uint32_t) { std::memcpy(rom + 0x7D, "VGA=", 4); }

}  // namespace

const Adapter paradise_adapter = {"paradise", true, true, false, 0, register_paradise_ports, nullptr, 0x5F,
                                  paradise_rom, nullptr, nullptr, nullptr, nullptr};

}  // namespace pc
