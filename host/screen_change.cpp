#include "host/screen_change.h"

#include <cstring>

#include "machine/render.h"

namespace pc::host {

bool screen_changed(const SharedState& s, uint64_t time_ns, ScreenInputs& last) {
    bool changed = false;
    auto keep = [&changed](uint8_t* kept, const void* now, size_t n) {
        if (std::memcmp(kept, now, n) != 0) {
            std::memcpy(kept, now, n);
            changed = true;
        }
    };
    const uint8_t mode = s.bda[0x49] & 0x7F;
    // Mode, columns, rows and character height; the last byte is never 0, so
    // that a zeroed record always differs from the first screen.
    const uint8_t bda[8] = {s.bda[0x49], s.bda[0x4A], s.bda[0x4B], s.bda[0x84], s.bda[0x85], s.bda[0x86], 0, 1};
    keep(last.bda, bda, sizeof bda);
    keep(last.registers, &s.vga, sizeof s.vga);
    keep(last.dac, s.dac.rgb, sizeof s.dac.rgb);
    keep(last.dac + sizeof s.dac.rgb, &s.dac.pel_mask, 1);
    if (mode <= 3 || mode == 7) {
        keep(last.text, mode == 7 ? s.mono_text : s.colour_text, text_size);
        keep(last.font, s.font, sizeof last.font);
        const uint64_t phase = blink_phase(s, time_ns);
        if (phase != last.blink_phase) last.blink_phase = phase, changed = true;
    } else {
        keep(last.vram, s.vram, vram_size);
    }
    return changed;
}

}  // namespace pc::host
