// What the super VGA chips and the VESA BIOS share: a banked 256-colour
// mode whose pixels lie in the 1 MB of super VGA memory, one byte each,
// `pitch` bytes a line, seen at A000h through a 64 KB window.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/monitor.h"

namespace pc {

void svga_set_banked_mode(uint8_t bios_mode, uint16_t width, uint16_t height, uint16_t pitch, bool keep) {
    video_set_mode(0x13 | (keep ? 0x80 : 0));  // the VGA's registers, DAC and palette for 256 colours
    Display& d = S->display;
    S->bda[0x49] = bios_mode;
    d.banked = 1;
    d.banked_width = width;
    d.banked_height = height;
    d.banked_pitch = pitch;
    d.window_base = 0;
    d.vbe_window = 0;
    S->bda[0x4A] = uint8_t(width / 8);
    S->bda[0x84] = uint8_t(height / 16 - 1);
    if (!keep) std::memset(S->svga, 0, sizeof S->svga);
}

void svga_set_window(uint32_t offset) { S->display.window_base = offset % svga_size; }

bool svga_view(const SharedState& s, uint64_t, Frame& f) {
    if (!read_once(s.display.banked)) return false;
    // Sizes as the host trusts them: within the 640 x 480 to 1024 x 768 modes.
    const int width = clamp_value(read_once(s.display.banked_width), 320, 1024, 640);
    const int height = clamp_value(read_once(s.display.banked_height), 200, 768, 480);
    const uint32_t pitch = uint32_t(clamp_value(read_once(s.display.banked_pitch), width, 4096, width));
    size_frame(f, width, height);
    Rgb colour[256];
    for (int i = 0; i < 256; ++i) colour[i] = dac_colour(s, uint8_t(i));
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &f.rgb[size_t(y) * width * 3];
        const uint32_t line = uint32_t(y) * pitch;
        for (int x = 0; x < width; ++x, out += 3) put(out, colour[s.svga[(line + uint32_t(x)) % svga_size]]);
    }
    return true;
}

}  // namespace pc
