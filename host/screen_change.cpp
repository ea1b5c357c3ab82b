/*
 * Compares everything the picture is drawn from with a kept copy and refreshes the copy in the
 * same pass. No comparison ends the pass early: an input left stale would report a second change
 * on the next call.
 */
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
    // Mode, columns, rows and character height; the last byte is never 0, so
    // that a zeroed record always differs from the first screen.
    const uint8_t bda[8] = {s.bda[0x49], s.bda[0x4A], s.bda[0x4B], s.bda[0x84], s.bda[0x85], s.bda[0x86], 0, 1};
    keep(last.bda, bda, sizeof bda);
    keep(last.registers, &s.vga, sizeof s.vga);
    keep(last.display, &s.display, sizeof s.display);
    keep(last.dac, s.dac.rgb, sizeof s.dac.rgb);
    keep(last.dac + sizeof s.dac.rgb, &s.dac.pel_mask, 1);
    const PictureMemory m = picture_memory(s);
    // Tells the memories apart by address, so a switch between two that hold equal bytes still
    // counts as a change.
    const uint8_t kind = uint8_t(m.bytes == s.colour_text ? 1 : m.bytes == s.mono_text ? 2 : m.bytes == s.svga ? 3 : 4);
    keep(&last.memory_kind, &kind, 1);
    keep(last.memory, m.bytes, m.size <= sizeof last.memory ? m.size : sizeof last.memory);
    if (m.text) {
        keep(last.font, s.font, sizeof last.font);
        // Blinking matters in text modes alone; elsewhere the passing of time changes nothing
        // here.
        const uint64_t phase = blink_phase(s, time_ns);
        if (phase != last.blink_phase) last.blink_phase = phase, changed = true;
    }
    return changed;
}

}  // namespace pc::host
