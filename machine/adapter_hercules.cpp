// The Hercules graphics card: an MDA whose status bit 7 follows its
// vertical sync, with a configuration port 3BFh (bit 0 allows graphics,
// bit 1 the second page) and mode control bit 1 for graphics: 32 KB pages
// at B000h and B800h, four interleaved banks of 2000h bytes, the size from
// the CRT controller (characters of 16 dots, rows of max scan line + 1 lines).
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/monitor.h"
#include "machine/mono.h"
#include "machine/port_table.h"

namespace pc {

namespace {

uint8_t hercules_status(uint16_t) { return mono_status(true); }
void configuration_write(uint16_t, uint8_t value) { S->display.configuration = value & 3; }

// Graphics only when the configuration allows it.
void hercules_mode_control_write(uint16_t, uint8_t value) {
    if (!(S->display.configuration & 1)) value &= uint8_t(~0x02);
    if (!(S->display.configuration & 2)) value &= uint8_t(~0x80);
    S->display.mode_control = value;
}

void register_hercules_ports() {
    register_mono_ports(hercules_status);
    register_ports(0x3B8, 0x3B8, nullptr, hercules_mode_control_write);
    register_ports(0x3BF, 0x3BF, nullptr, configuration_write);
}

bool hercules_view(const SharedState& s, uint64_t time_ns, Frame& f) {
    const uint8_t control = read_once(s.display.mode_control);
    if (!(control & 0x02)) return mono_text_view(s, time_ns, f);
    const int bytes = clamp_value(s.vga.crtc[1], 1, 45, 45) * 2;  // 16 dots a character
    const int lines_per_row = (s.vga.crtc[9] & 0x1F) + 1;
    const int rows = clamp_value(s.vga.crtc[6], 1, 127, 87);
    const int height = clamp_value(rows * lines_per_row, 1, 348, 348);
    const int width = bytes * 8;
    const uint8_t* page = (control & 0x80) ? s.colour_text : s.mono_text;
    size_frame(f, width, height);
    for (int y = 0; y < height; ++y) {
        const uint32_t line = uint32_t((y % lines_per_row) * 0x2000 + (y / lines_per_row) * bytes);
        uint8_t* out = &f.rgb[size_t(y) * width * 3];
        for (int x = 0; x < width; ++x, out += 3)
            put(out, (page[(line + uint32_t(x / 8)) % text_size] >> (7 - x % 8)) & 1 ? mono_intense : mono_off);
    }
    return true;
}

bool hercules_memory(const SharedState& s, PictureMemory& m) {
    const uint8_t control = read_once(s.display.mode_control);
    if (!(control & 0x02)) return false;
    m = {(control & 0x80) ? s.colour_text : s.mono_text, text_size, false};
    return true;
}

}  // namespace

const Adapter hercules_adapter = {"hercules", false, false, true, 350, register_hercules_ports, mono_knows, 0,
                                  nullptr, mono_mode_set, hercules_view, hercules_memory, mono_text_colours};

}  // namespace pc
