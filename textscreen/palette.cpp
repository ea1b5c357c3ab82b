// DAC palette access, the retrace wait that palette writes follow, and the
// fades of the whole palette: 64 steps, each waiting for a retrace before it
// writes (and set_palette waits for another).
#include "textscreen/palette.h"

#include <cstring>

#include "machine/dos_calls.h"

namespace ts {

namespace {
constexpr int palette_bytes = 256 * 3;
}  // namespace

void wait_retrace_start() { pc::calls::wait_retrace_start(); }

void get_palette(uint8_t* buffer, int first, int count) { pc::calls::read_colours(uint8_t(first), buffer, count); }

void set_palette(const uint8_t* buffer, int first, int count) {
    wait_retrace_start();
    pc::calls::write_colours(uint8_t(first), buffer, count);
}


void fade_out() {
    uint8_t fade_work[palette_bytes];
    get_palette(fade_work, 0, 256);
    for (int step = 0; step < 64; ++step) {
        for (int i = 0; i < palette_bytes; ++i)
            if (fade_work[i] > 0) --fade_work[i];
        wait_retrace_start();
        set_palette(fade_work, 0, 256);
    }
}

void fade_in(const uint8_t* target) {
    uint8_t fade_work[palette_bytes];
    std::memset(fade_work, 0, palette_bytes);
    set_palette(fade_work, 0, 256);
    // After the step at `level` a component stands at max(0, target - level),
    // so all components arrive together at the last step.
    for (int level = 63; level >= 0; --level) {
        for (int i = 0; i < palette_bytes; ++i)
            if (target[i] > level) ++fade_work[i];
        wait_retrace_start();
        set_palette(fade_work, 0, 256);
    }
}

}  // namespace ts
