// The ATI VGA Wonder: "761295520" at C000:0031h, the port of its extended
// registers in the word at C000:0010h (1CEh index, 1CFh data), and the
// 64 KB bank in bits 1-4 of register B2h. Mode 62h is 640 x 480 x 256.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

constexpr uint16_t ati_port = 0x1CE;

void ati_write(uint16_t port, uint8_t value) {
    Display& d = S->display;
    if (port == ati_port) {
        d.chip_index = value;
        return;
    }
    d.chip_regs[d.chip_index] = value;
    if (d.chip_index == 0xB2) svga_set_window(uint32_t((value >> 1) & 0x0F) << 16);
}

uint8_t ati_read(uint16_t port) {
    const Display& d = S->display;
    return port == ati_port ? d.chip_index : d.chip_regs[d.chip_index];
}

void register_ati_ports() {
    register_vga_ports();
    register_ports(ati_port, ati_port + 1, ati_read, ati_write);
}

void ati_rom(uint8_t* rom, uint32_t) {
    rom[0x10] = uint8_t(ati_port);
    rom[0x11] = uint8_t(ati_port >> 8);
    std::memcpy(rom + 0x31, "761295520", 9);
}

void ati_mode_set(uint8_t) { S->display.chip_regs[0xB2] = 0; }

}  // namespace

const Adapter ati_adapter = {"ati", true, true, false, 0, register_ati_ports, nullptr, 0x62, ati_rom, ati_mode_set, nullptr, nullptr, nullptr};

}  // namespace pc
