// The mode set for each adapter code: the BIOS mode (or the Hercules
// registers), the screen description with its line table, and the colours.
#include <cstring>

#include "machine/dos_calls.h"
#include "selfpic/adapters.h"
#include "selfpic/flow.h"
#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

// Values for CRTC registers 0 to 11, indexed by register number. They must agree with the 720 by
// 348 screen that set_display_mode describes: register 1 gives 2Dh = 45 characters of two bytes,
// the 90 bytes of a line, and register 6 gives 57h = 87 rows of 3 + 1 scan lines (register 9), 348
// in all.
constexpr uint8_t hercules_graphics[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr uint8_t hercules_text[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

// BIOS function 1000h takes the register number in BL and the value in BH.
void set_attribute_register(uint8_t index, uint8_t value) {
    pc::Registers r, out;
    r.ax = 0x1000;
    r.bx = pc::word(value, index);
    pc::call_interrupt(0x10, r, out);
}

// Bit 0 of the miscellaneous output register tells whether the CRTC answers at 3Dxh or 3Bxh; the
// status register moves with it.
uint16_t status_port() { return (pc::inb(0x3CC) & 1) ? 0x3DA : 0x3BA; }

void describe_screen(uint16_t width, uint16_t rows, uint16_t bytes_per_line, uint16_t segment) {
    selfpic_state.screen.screen_width = width;
    selfpic_state.screen.screen_rows = rows;
    selfpic_state.screen.screen_bytes_per_line = bytes_per_line;
    selfpic_state.screen.video_segment = segment;
}

// Plain line table: `interleave` banks of 2000h bytes (1 for none).
void build_line_table(uint16_t rows, uint16_t bytes_per_line, uint16_t interleave) {
    for (uint16_t y = 0; y < rows && y < max_plain_lines; ++y)
        selfpic_state.screen.line_table[y] = uint16_t(bytes_per_line * (y / interleave) + 0x2000 * (y % interleave));
}

// Banked line table: offset within the bank and the bank word of each line.
void build_banked_table(uint16_t rows, uint16_t bytes_per_line, bool vesa) {
    // Each line takes two entries, so 480 lines fill the table's 960.
    for (uint32_t y = 0; y < rows && y < max_banked_lines; ++y) {
        const uint32_t linear = uint32_t(bytes_per_line) * y;
        const uint16_t offset = uint16_t(linear);
        const uint16_t bank = uint16_t(linear >> 16);
        const bool crossing = uint32_t(offset) >= 65534u - bytes_per_line;
        selfpic_state.screen.line_table[2 * y] = offset;
        if (vesa) selfpic_state.screen.line_table[2 * y + 1] = uint16_t((bank & 0x7FFF) | (crossing ? 0x1000 : 0));
        else selfpic_state.screen.line_table[2 * y + 1] = uint16_t((bank & 0xFF) | (crossing ? 0xFF00 : 0));
    }
}

const uint8_t* colours(bool fade) { return fade ? selfpic_state.run.fade_palette : selfpic_state.picture.palette; }

// 64 EGA colours: two bits per component, one third and two thirds.
void load_ega_palette() {
    constexpr uint8_t third[3] = {0x20, 0x10, 0x08}, two_thirds[3] = {0x04, 0x02, 0x01};
    for (uint8_t i = 0; i < 16; ++i) {
        uint8_t value = 0;
        for (int c = 0; c < 3; ++c) {
            const uint8_t v = selfpic_state.picture.palette[i * 3 + c];
            // A component below 34h adds nothing. The colour 78h, BBh, BCh gives 04h | 02h | 09h =
            // 0Fh.
            if (v >= 0x34 && v <= 0x77) value |= third[c];
            else if (v >= 0x78 && v <= 0xBB) value |= two_thirds[c];
            else if (v >= 0xBC) value |= third[c] | two_thirds[c];
        }
        set_attribute_register(i, value);
    }
}

// BIOS function 1010h wants red in DH, green in CH and blue in CL, six bits each, hence the shift
// by 2: FFh becomes 3Fh.
void load_16_dac_registers(bool fade) {
    const uint8_t* p = colours(fade);
    for (uint16_t i = 0; i < 16; ++i) {
        pc::Registers r, out;
        r.ax = 0x1010;
        r.bx = i;
        r.dx = pc::word(uint8_t(p[i * 3] >> 2), 0);
        r.cx = pc::word(uint8_t(p[i * 3 + 1] >> 2), uint8_t(p[i * 3 + 2] >> 2));
        pc::call_interrupt(0x10, r, out);
    }
    // The BIOS default sends some of the 16 attributes to DAC registers above 15, so each one is
    // pointed at the register of its own number.
    for (uint8_t i = 0; i < 16; ++i) set_attribute_register(i, i);
}

void load_256_dac_registers(bool fade) {
    const uint8_t* p = colours(fade);
    const uint16_t status = status_port();
    pc::disable_interrupts();
    while (pc::inb(status) & 0x08) {
    }
    pc::enable_interrupts();
    pc::outb(0x3C6, 0xFF);
    for (int i = 0; i < 256; ++i) {
        pc::outb(0x3C8, uint8_t(i));
        for (int c = 0; c < 3; ++c) pc::outb(0x3C9, uint8_t(p[i * 3 + c] >> 2));
    }
}

// The low byte goes first: 0720h puts the blank 20h in the even bytes and its attribute 07h in the
// odd ones.
void fill_hercules_memory(uint16_t words, uint16_t value) {
    uint8_t* m = pc::far_pointer(0xB000, 0);
    for (uint32_t i = 0; i < words; ++i) {
        m[2 * i] = uint8_t(value);
        m[2 * i + 1] = uint8_t(value >> 8);
    }
}

// The display is off while the CRTC registers and the memory change, so neither shows half done;
// `on_control` lights it last. With interrupts disabled, no handler can come between an index
// write and its data write.
void program_hercules(uint8_t off_control, const uint8_t* crtc, uint16_t fill_words, uint16_t fill, uint8_t on_control) {
    pc::disable_interrupts();
    pc::outb(0x3B8, off_control);
    for (uint8_t i = 0; i < 12; ++i) {
        pc::outb(0x3B4, i);
        pc::outb(0x3B5, crtc[i]);
    }
    fill_hercules_memory(fill_words, fill);
    pc::outb(0x3B8, on_control);
    pc::enable_interrupts();
}

// The window shift: log2 of WinSize / WinGranularity, 0 when not a power of two up to 64.
uint16_t window_shift_for(uint16_t size, uint16_t granularity) {
    // A 64 KB window with 4 KB granularity gives 16, a shift of 4. Granularity 0 is turned away
    // before it can divide.
    if (granularity == 0 || size % granularity) return 0;
    switch (size / granularity) {
    case 64: return 6;
    case 32: return 5;
    case 16: return 4;
    case 8: return 3;
    case 4: return 2;
    case 2: return 1;
    }
    return 0;
}

uint16_t info_word(const uint8_t* block, int offset) { return uint16_t(block[offset] | block[offset + 1] << 8); }

bool set_vesa_mode(bool fade) {
    if (!read_vesa_controller_info()) return false;
    pc::Registers r, out;
    r.ax = 0x4F02;
    r.bx = 0x0101;
    pc::call_interrupt(0x10, r, out);
    // This has to follow the mode set, which loads the BIOS's own default colours.
    load_256_dac_registers(fade);
    r = pc::Registers{};
    r.ax = 0x4F01;
    r.cx = 0x0101;
    r.es = selfpic_state.adapter.work_segment;
    r.di = mode_info;
    pc::call_interrupt(0x10, r, out);
    const uint8_t* info = pc::far_pointer(selfpic_state.adapter.work_segment, mode_info);
    selfpic_state.adapter.window_shift = window_shift_for(info_word(info, 0x06), info_word(info, 0x04));
    selfpic_state.adapter.window_function = uint32_t(info_word(info, 0x0E)) << 16 | info_word(info, 0x0C);
    const uint16_t bytes_per_line = info_word(info, 0x10);
    // The line count is capped at what the banked table can hold.
    const uint16_t rows = info_word(info, 0x14) > max_banked_lines ? max_banked_lines : info_word(info, 0x14);
    describe_screen(640, rows, bytes_per_line, 0xA000);
    build_banked_table(rows, bytes_per_line, true);
    // No bank counts as selected yet, so the first select_bank moves the window even for bank 0.
    selfpic_state.adapter.current_bank = no_bank;
    return true;
}

}  // namespace

// The BIOS writes its answers through ES:DI, so the buffers are a block of
// conventional memory, taken once. Without one, the program image's first
// paragraphs behind the PSP stand in.
void set_up_work_areas() {
    if (selfpic_state.adapter.work_segment) return;
    if (pc::calls::allocate_paragraphs(work_area_paragraphs, selfpic_state.adapter.work_segment)) return;
    pc::Registers r, out;
    r.ax = 0x6200;
    pc::call_interrupt(0x21, r, out);
    selfpic_state.adapter.work_segment = uint16_t(out.bx + 0x10);
}

// Returns false when the adapter cannot show that many planes or is unknown, and each refusal
// comes before any video mode is set. Colours are loaded after the mode set, which would otherwise
// overwrite them.
bool set_display_mode(uint16_t adapter_code, uint16_t planes, bool fade) {
    set_up_work_areas();
    if (planes == 0) return false;
    switch (adapter_code) {
    case adapter_cga:
        if (planes != 1) return false;
        describe_screen(640, 200, 80, 0xB800);
        build_line_table(200, 80, 2);
        pc::calls::set_video_mode(0x0006);
        break;
    case adapter_ega:
        if (planes > 4) return false;
        describe_screen(640, 350, 80, 0xA000);
        build_line_table(350, 80, 1);
        pc::calls::set_video_mode(0x0010);
        if (planes != 1) load_ega_palette();
        break;
    case adapter_vga:
        // The same limit of four planes as in is_256_colour_picture: more than four means one byte
        // a pixel.
        if (planes <= 4) {
            describe_screen(640, 480, 80, 0xA000);
            build_line_table(480, 80, 1);
            pc::calls::set_video_mode(0x0012);
            if (planes != 1) load_16_dac_registers(fade);
        } else {
            describe_screen(320, 200, 320, 0xA000);
            build_line_table(200, 320, 1);
            pc::calls::set_video_mode(0x0013);
            load_256_dac_registers(fade);
        }
        break;
    case adapter_hercules:
        if (planes != 1) return false;
        // Bit 0 of the configuration switch permits graphics, so it must be set before the control
        // port asks for it.
        pc::outb(0x3BF, 0x01);
        program_hercules(0x02, hercules_graphics, 0x4000, 0x0000, 0x0A);
        describe_screen(720, 348, 90, 0xB000);
        build_line_table(348, 90, 4);
        break;
    case adapter_tseng:
    case adapter_oak:
    case adapter_trident:
    case adapter_paradise:
    case adapter_ati:
        // For these chips the low byte of the adapter code is itself the BIOS mode number.
        pc::calls::set_video_mode(uint8_t(adapter_code));
        if (adapter_code == adapter_ati) selfpic_state.adapter.ati_port = info_word(pc::far_pointer(0xC000, 0x10), 0);
        load_256_dac_registers(fade);
        describe_screen(640, 480, 640, 0xA000);
        build_banked_table(480, 640, false);
        break;
    case adapter_vesa:
        if (!set_vesa_mode(fade)) return false;
        break;
    default:
        return false;
    }
    // Recorded only on success, because restore_text_mode picks the Hercules path by it.
    selfpic_state.adapter.adapter_code = adapter_code;
    return true;
}

void restore_text_mode() {
    if (selfpic_state.adapter.adapter_code == adapter_hercules) {
        pc::outb(0x3BF, 0x00);
        program_hercules(0x20, hercules_text, 0x2000, 0x0720, 0x28);
        // The registers are already in text mode; this brings the BIOS's own record of the mode
        // into line.
        pc::calls::set_video_mode(0x0007);
        return;
    }
    pc::calls::set_video_mode(0x0003);
}

}  // namespace selfpic
