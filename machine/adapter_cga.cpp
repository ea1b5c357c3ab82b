// The CGA: a 6845 CRT controller at 3D4h/3D5h, mode control 3D8h, colour
// select 3D9h, status 3DAh; 16 KB at B800h and nothing at A000h. Text in
// 8 x 8 cells and 16 RGBI colours, 320 x 200 in four colours, 640 x 200 in two.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/monitor.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void mode_control_write(uint16_t, uint8_t value) { S->display.mode_control = value; }
void colour_select_write(uint16_t, uint8_t value) { S->display.colour_select = value; }
uint8_t status_read(uint16_t) { return status_register_read(); }

void register_cga_ports() {
    register_crtc_ports();
    register_ports(0x3B4, 0x3B5, nullptr, nullptr);  // colour addresses only
    register_ports(0x3D8, 0x3D8, nullptr, mode_control_write);
    register_ports(0x3D9, 0x3D9, nullptr, colour_select_write);
    register_ports(0x3DA, 0x3DA, status_read, nullptr);
}

bool cga_knows(uint8_t mode) { return mode <= 0x06; }

// As the BIOS leaves them: mode control by mode, colour select 30h (3Fh in
// mode 06h: white on black).
void cga_mode_set(uint8_t mode) {
    static const uint8_t control[7] = {0x2C, 0x28, 0x2D, 0x29, 0x2A, 0x2E, 0x1E};
    S->display.mode_control = control[mode];
    S->display.colour_select = mode == 0x06 ? 0x3F : 0x30;
}

// Intensity, red, green, blue; colour 6 is brown.
Rgb rgbi(int i) {
    const uint8_t high = (i & 8) ? 0x55 : 0;
    Rgb c{uint8_t((i & 4 ? 0xAA : 0) + high), uint8_t((i & 2 ? 0xAA : 0) + high), uint8_t((i & 1 ? 0xAA : 0) + high)};
    if (i == 6) c.g = 0x55;
    return c;
}

// Even lines in the first 8 KB, odd lines in the second.
const uint8_t* line_bytes(const SharedState& s, int y, int pitch) {
    return &s.colour_text[(y & 1) * 0x2000 + (y / 2) * pitch];
}

void cga_text_colours(const SharedState&, Rgb colour[16]) {
    for (int i = 0; i < 16; ++i) colour[i] = rgbi(i);
}

bool cga_view(const SharedState& s, uint64_t time_ns, Frame& f) {
    const uint8_t mode = s.bda[0x49] & 0x7F;
    const uint8_t select = read_once(s.display.colour_select);
    if (mode <= 0x03) {
        Rgb colour[16];
        cga_text_colours(s, colour);
        render_text_cells(s, mode, time_ns, f, colour, 8);
        return true;
    }
    if (mode == 0x06) {
        size_frame(f, 640, 200);
        const Rgb on = rgbi(select & 15), off = rgbi(0);
        for (int y = 0; y < 200; ++y) {
            const uint8_t* line = line_bytes(s, y, 80);
            uint8_t* out = &f.rgb[size_t(y) * 640 * 3];
            for (int x = 0; x < 640; ++x, out += 3) put(out, (line[x / 8] >> (7 - x % 8)) & 1 ? on : off);
        }
        return true;
    }
    if (mode == 0x04 || mode == 0x05) {
        // Palette 1 (cyan, magenta, white) when colour select bit 5 is set,
        // else 0 (green, red, brown); bit 4 the intense set.
        const int intense = (select & 0x10) ? 8 : 0;
        const bool palette1 = select & 0x20;
        const Rgb colour[4] = {rgbi(select & 15), rgbi((palette1 ? 3 : 2) | intense), rgbi((palette1 ? 5 : 4) | intense),
                               rgbi((palette1 ? 7 : 6) | intense)};
        size_frame(f, 320, 200);
        for (int y = 0; y < 200; ++y) {
            const uint8_t* line = line_bytes(s, y, 80);
            uint8_t* out = &f.rgb[size_t(y) * 320 * 3];
            for (int x = 0; x < 320; ++x, out += 3) put(out, colour[(line[x / 4] >> (6 - 2 * (x % 4))) & 3]);
        }
        return true;
    }
    return false;
}

// The graphics modes are made from B800h's 16 KB.
bool cga_memory(const SharedState& s, PictureMemory& m) {
    const uint8_t mode = s.bda[0x49] & 0x7F;
    if (mode < 0x04 || mode > 0x06) return false;
    m = {s.colour_text, text_size, false};
    return true;
}

}  // namespace

const Adapter cga_adapter = {"cga", false, false, false, 200, register_cga_ports, cga_knows, 0, nullptr, cga_mode_set, cga_view, cga_memory, cga_text_colours};

}  // namespace pc
