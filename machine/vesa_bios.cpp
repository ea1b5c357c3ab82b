// The VESA BIOS Extension 1.2 of a VGA-class card: controller information
// (4F00h), mode information (4F01h), mode set (4F02h) and the window
// control (4F05h), which the mode's window function at C000:0300h also
// serves as a far call. The modes are the 256-colour ones pcrun lists,
// seen through window A at A000h in steps of the window granularity.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"

namespace pc {

namespace {

constexpr uint16_t rom_segment = 0xC000;
constexpr uint16_t oem_string_offset = 0x0200, mode_list_offset = 0x0220, window_function_offset = 0x0300;
constexpr uint16_t vbe_ok = 0x004F, vbe_failed = 0x014F;

struct VbeMode {
    uint16_t number, width, height;
};
constexpr VbeMode vbe_modes[] = {{0x100, 640, 400}, {0x101, 640, 480}, {0x103, 800, 600}, {0x105, 1024, 768}};

// A line is at least as long as the mode is wide.
uint16_t pitch_of(const VbeMode& m) { return S->display.vbe_pitch > m.width ? S->display.vbe_pitch : m.width; }

// A mode of the run's list whose lines fit in the memory.
const VbeMode* offered(uint16_t number) {
    const Display& d = S->display;
    for (int i = 0; i < d.vbe_mode_count && i < max_vbe_modes; ++i)
        if (d.vbe_modes[i] == number)
            for (const VbeMode& m : vbe_modes)
                if (m.number == number && uint32_t(pitch_of(m)) * m.height <= svga_size) return &m;
    return nullptr;
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void controller_information(uint8_t* block) {
    std::memset(block, 0, 256);
    std::memcpy(block, "VESA", 4);
    put16(block + 0x04, 0x0102);
    put16(block + 0x06, oem_string_offset);
    put16(block + 0x08, rom_segment);
    put16(block + 0x0E, mode_list_offset);
    put16(block + 0x10, rom_segment);
    put16(block + 0x12, uint16_t(svga_size >> 16));  // in 64 KB blocks
}

void mode_information(const VbeMode& m, uint8_t* block) {
    const Display& d = S->display;
    std::memset(block, 0, 256);
    put16(block + 0x00, 0x001B);  // supported, extended information, colour, graphics
    block[0x02] = 0x07;           // window A: there, readable, writable
    put16(block + 0x04, d.vbe_granularity_kb);
    put16(block + 0x06, 64);
    put16(block + 0x08, 0xA000);
    if (!d.vbe_no_winfunc) {
        put16(block + 0x0C, window_function_offset);
        put16(block + 0x0E, rom_segment);
    }
    put16(block + 0x10, pitch_of(m));
    put16(block + 0x12, m.width);
    put16(block + 0x14, m.height);
    block[0x16] = 8;   // character cell
    block[0x17] = 16;
    block[0x18] = 1;   // planes
    block[0x19] = 8;   // bits a pixel
    block[0x1A] = 1;   // banks
    block[0x1B] = 4;   // packed pixels
    const uint32_t page = uint32_t(pitch_of(m)) * m.height;
    block[0x1D] = uint8_t(page ? svga_size / page - 1 : 0);
    block[0x1E] = 1;
}

// Window A at `position` granularity units; B does not exist.
uint16_t set_window(Registers& r) {
    Display& d = S->display;
    if (low(r.bx) != 0) return vbe_failed;
    if (high(r.bx) == 1) {
        r.dx = d.vbe_window;
        return vbe_ok;
    }
    d.vbe_window = r.dx;
    svga_set_window(uint32_t(r.dx) * d.vbe_granularity_kb * 1024);
    return vbe_ok;
}

}  // namespace

void vesa_fill_rom(uint8_t* rom, uint32_t size) {
    if (size < 0x400) return;
    std::memcpy(rom + oem_string_offset, "PC MACHINE VBE", 15);
    const Display& d = S->display;
    uint8_t* list = rom + mode_list_offset;
    int n = 0;
    for (int i = 0; i < d.vbe_mode_count && i < max_vbe_modes; ++i)
        if (offered(d.vbe_modes[i])) put16(list + 2 * n++, d.vbe_modes[i]);
    put16(list + 2 * n, 0xFFFF);
    rom[window_function_offset] = 0xCB;  // retf, for whoever looks
}

uint16_t int10_vesa(Registers& r) {
    switch (low(r.ax)) {
    case 0x00:
        controller_information(far_pointer(r.es, r.di));
        r.ax = vbe_ok;
        break;
    case 0x01: {
        const VbeMode* m = offered(r.cx & 0x3FFF);
        if (m) mode_information(*m, far_pointer(r.es, r.di));
        r.ax = m ? vbe_ok : vbe_failed;
        break;
    }
    case 0x02: {
        const uint16_t number = r.bx & 0x3FFF;
        const bool keep = r.bx & 0x8000;
        if (number < 0x100) {
            video_set_mode(uint8_t(number | (keep ? 0x80 : 0)));
            r.ax = vbe_ok;
            break;
        }
        const VbeMode* m = offered(number);
        if (m) svga_set_banked_mode(0x13, m->width, m->height, pitch_of(*m), keep);
        r.ax = m ? vbe_ok : vbe_failed;
        break;
    }
    case 0x03:
        r.bx = S->display.banked ? 0x101 : S->bda[0x49];
        r.ax = vbe_ok;
        break;
    case 0x05:
        r.ax = set_window(r);
        break;
    }
    return flag_interrupt;
}

bool vesa_far_call(uint32_t address, Registers& r) {
    const Display& d = S->display;
    if (!d.vesa || d.vbe_no_winfunc || address != (uint32_t(rom_segment) << 16 | window_function_offset)) return false;
    set_window(r);  // the window function leaves AX as it was
    return true;
}

}  // namespace pc
