// Finding the display adapter, and for large 256-colour pictures the super
// VGA chip or VESA BIOS. The first test that answers wins.
#include <cstring>
#include <initializer_list>

#include "selfpic/adapters.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

constexpr uint16_t misc_output_read = 0x3CC;
constexpr uint16_t mono_status = 0x3BA;
constexpr uint16_t vesa_mode_640x480x256 = 0x0101;

uint16_t bios_ticks_low() {
    pc::Registers r, out;
    r.ax = 0x0000;
    pc::call_interrupt(0x1A, r, out);
    return out.dx;
}

bool has_vga_bios() {
    pc::Registers r, out;
    r.ax = 0x1B00;
    r.bx = 0;
    r.es = selfpic_state.adapter.work_segment;
    r.di = vga_state_buffer;
    pc::call_interrupt(0x10, r, out);
    return pc::low(out.ax) == 0x1B;
}

// Sixteen words at A000:0000, each the complement of the one before.
bool has_memory_at_a000() {
    uint16_t value = 0xFF00;
    for (int i = 0; i < 16; ++i, value = uint16_t(~value)) {
        const uint16_t at = uint16_t(2 * i);
        pc::bus_write(0xA000, at, uint8_t(value));
        pc::bus_write(0xA000, uint16_t(at + 1), uint8_t(value >> 8));
        if (uint16_t(pc::bus_read(0xA000, at) | pc::bus_read(0xA000, uint16_t(at + 1)) << 8) != value) return false;
    }
    return true;
}

uint8_t bios_video_mode() {
    pc::Registers r, out;
    r.ax = 0x0F00;
    pc::call_interrupt(0x10, r, out);
    return pc::low(out.ax);
}

// Bit 7 of 3BAh comes up on a Hercules card; give it one timer tick.
bool has_hercules() {
    uint16_t noted = bios_ticks_low();
    for (;;) {
        if (pc::inb(mono_status) & 0x80) return true;
        uint16_t now = bios_ticks_low();
        if (now != noted) return false;
        noted = now;
    }
}

bool rom_says(uint16_t offset, const char* signature) {
    return std::memcmp(pc::far_pointer(0xC000, offset), signature, std::strlen(signature)) == 0;
}

bool has_vesa_640x480x256() {
    pc::Registers r, out;
    r.ax = 0x4F00;
    r.es = selfpic_state.adapter.work_segment;
    r.di = controller_info;
    pc::call_interrupt(0x10, r, out);
    if (out.ax != 0x004F) return false;
    const uint8_t* info = pc::far_pointer(selfpic_state.adapter.work_segment, controller_info);
    const uint16_t offset = uint16_t(info[0x0E] | info[0x0F] << 8);
    const uint16_t segment = uint16_t(info[0x10] | info[0x11] << 8);
    // The list ends at FFFFh; it cannot go on past its own segment.
    for (uint32_t at = offset; at + 1 <= 0xFFFF; at += 2) {
        const uint8_t* m = pc::far_pointer(segment, uint16_t(at));
        const uint16_t mode = uint16_t(m[0] | m[1] << 8);
        if (mode == 0xFFFF) return false;
        if (mode == vesa_mode_640x480x256) return true;
    }
    return false;
}

void io_delay() { pc::inb(0x80); }

// The Tseng test: attribute register 16h holds what is written to it only
// on a Tseng chip; CRTC register 33h (low four bits) only on an ET4000.
uint16_t tseng_test() {
    const bool colour = pc::inb(misc_output_read) & 1;
    const uint16_t mode_control = colour ? 0x3D8 : 0x3B8, status = colour ? 0x3DA : 0x3BA;
    pc::outb(0x3BF, 0x03);
    pc::outb(mode_control, 0xA0);
    auto select_16h = [&] {
        pc::inb(status);
        io_delay();
        pc::outb(0x3C0, 0x36);
        io_delay();
    };
    select_16h();
    const uint8_t v = pc::inb(0x3C1);
    select_16h();
    pc::outb(0x3C0, uint8_t(v ^ 0x10));
    select_16h();
    const uint8_t r = pc::inb(0x3C1);
    select_16h();
    pc::outb(0x3C0, v);
    if (r == v) return adapter_vga;

    const uint16_t crtc_index = colour ? 0x3D4 : 0x3B4, crtc_data = uint16_t(crtc_index + 1);
    pc::outb(crtc_index, 0x33);
    io_delay();
    const uint8_t v2 = pc::inb(crtc_data);
    io_delay();
    pc::outb(crtc_data, uint8_t(v2 ^ 0x0F));
    io_delay();
    const uint8_t r2 = pc::inb(crtc_data);
    io_delay();
    pc::outb(crtc_data, v2);
    return (r2 & 0x0F) == (v2 & 0x0F) ? adapter_vga : adapter_tseng;
}

}  // namespace

uint16_t detect_adapter() {
    set_up_work_areas();
    if (has_vga_bios()) return adapter_vga;
    if (has_memory_at_a000()) return adapter_ega;
    if (bios_video_mode() != 0x07) return adapter_cga;
    return has_hercules() ? adapter_hercules : adapter_none;
}

uint16_t detect_svga() {
    set_up_work_areas();
    if (has_vesa_640x480x256()) return adapter_vesa;
    if (rom_says(0x7D, "VGA=")) return adapter_paradise;
    if (rom_says(0x31, "761295520")) return adapter_ati;

    pc::outb(0x3C4, 0x0B);
    const uint8_t trident = pc::inb(0x3C5);
    if (trident == 0x02) return adapter_vga;
    for (uint8_t id : {0x03, 0x04, 0x13, 0x23, 0x83, 0x93})
        if (trident == id) return adapter_trident;

    pc::outb(0x3DE, 0x1A);
    const uint8_t oak = pc::inb(0x3DE);
    if (oak == 0x5A || oak == 0x7A) return adapter_oak;

    return tseng_test();
}

}  // namespace selfpic
