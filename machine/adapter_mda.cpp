// The monochrome display adapter: a 6845 at 3B4h/3B5h, mode control 3B8h,
// status 3BAh (bit 0 horizontal retrace, bit 3 the video dot; bit 7 never
// moves), 4 KB of text at B000h and mode 07h only. Text in 9 x 14 cells on
// a green monochrome monitor. The Hercules card builds on it.
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/monitor.h"
#include "machine/mono.h"
#include "machine/port_table.h"

namespace pc {

const Rgb mono_off = {0x00, 0x00, 0x00}, mono_normal = {0x00, 0xAA, 0x00}, mono_intense = {0x55, 0xFF, 0x55};

uint8_t mono_status(bool vertical_sync_bit) {
    const uint64_t t = now_ns();
    const uint64_t line = t / mono_line_ns, in_line = t % mono_line_ns;
    const bool horizontal = in_line >= mono_line_ns * 4 / 5;
    uint8_t value = uint8_t(horizontal ? 0x01 : 0);
    if (vertical_sync_bit && line % mono_frame_lines >= mono_sync_lines) value |= 0x80;  // low during sync
    watch_until((line + 1) * mono_line_ns);
    return value;
}

// Attribute nibbles: 0 and 8 dark, 1-7 normal, 9-15 intense.
void mono_text_colours(const SharedState&, Rgb colour[16]) {
    for (int i = 0; i < 16; ++i) colour[i] = i == 0 || i == 8 ? mono_off : i < 8 ? mono_normal : mono_intense;
}

bool mono_text_view(const SharedState& s, uint64_t time_ns, Frame& f) {
    Rgb colour[16];
    mono_text_colours(s, colour);
    render_text_cells(s, 7, time_ns, f, colour, 9);
    return true;
}

void mono_mode_control_write(uint16_t, uint8_t value) { S->display.mode_control = value; }

void register_mono_ports(PortRead status) {
    register_crtc_ports();
    register_ports(0x3D4, 0x3D5, nullptr, nullptr);  // monochrome addresses only
    register_ports(0x3B8, 0x3B8, nullptr, mono_mode_control_write);
    register_ports(0x3BA, 0x3BA, status, nullptr);
}

bool mono_knows(uint8_t mode) { return mode == 0x07; }

void mono_mode_set(uint8_t) {
    S->display.mode_control = 0x29;  // text, video on, blink
    S->display.configuration = 0;
}

namespace {

uint8_t mda_status(uint16_t) { return mono_status(false); }
void register_mda_ports() { register_mono_ports(mda_status); }
bool mda_view(const SharedState& s, uint64_t time_ns, Frame& f) { return mono_text_view(s, time_ns, f); }

}  // namespace

const Adapter mda_adapter = {"mda", false, false, true, 350, register_mda_ports, mono_knows, 0, nullptr, mono_mode_set, mda_view, nullptr, mono_text_colours};

}  // namespace pc
