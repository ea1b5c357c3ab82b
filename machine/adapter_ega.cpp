// The EGA: the VGA's sequencer, graphics controller, CRT controller and
// attribute controller (written, not read back), no DAC: each palette
// register is a colour of its own, two bits a component. Text in 8 x 14
// cells on its 350-line monitor; no modes 11h-13h, no state information.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/monitor.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void register_ega_ports() {
    register_sequencer_ports();
    register_graphics_controller_ports();
    register_crtc_ports();
    register_attribute_controller_ports();
    register_ports(0x3C1, 0x3C1, nullptr, nullptr);  // write-only on the EGA
    register_misc_output_ports();
    register_ports(0x3CC, 0x3CC, nullptr, nullptr);
    register_input_status_ports();
}

bool ega_knows(uint8_t mode) { return mode <= 0x10 && mode != 0x08 && mode != 0x09 && mode != 0x0A && mode != 0x0B && mode != 0x0C; }

// rgbRGB: bits 5-3 a third of red, green and blue, bits 2-0 two thirds.
Rgb ega_colour(uint8_t v) {
    auto level = [&](int two_thirds, int third) {
        return uint8_t(((v >> two_thirds) & 1) * 0xAA + ((v >> third) & 1) * 0x55);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// Each palette register is the colour itself.
void ega_text_colours(const SharedState& s, Rgb colour[16]) {
    for (int i = 0; i < 16; ++i) colour[i] = ega_colour(uint8_t(s.vga.attr[i] & 0x3F));
}

bool ega_view(const SharedState& s, uint64_t time_ns, Frame& f) {
    Rgb colour[16];
    ega_text_colours(s, colour);
    const uint8_t mode = s.bda[0x49] & 0x7F;
    switch (mode) {
    case 0x00: case 0x01: case 0x02: case 0x03: case 0x07:
        render_text_cells(s, mode, time_ns, f, colour, 8);
        return true;
    case 0x0D: render_planes(s, f, 320, 200, 40, true, colour); return true;
    case 0x0E: render_planes(s, f, 640, 200, 80, true, colour); return true;
    case 0x10: render_planes(s, f, 640, 350, 80, false, colour); return true;
    }
    return false;
}

}  // namespace

const Adapter ega_adapter = {"ega", false, true, false, 350, register_ega_ports, ega_knows, 0, nullptr, nullptr, ega_view, nullptr, ega_text_colours};

}  // namespace pc
