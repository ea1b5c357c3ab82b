// DAC palette access, the retrace wait that palette writes follow, and the
// fades of the whole palette: 64 steps, each waiting for a retrace before it
// writes (and set_palette waits for another).
#include "textscreen/palette.h"

#include <cstring>

#include "machine/pc.h"

namespace ts {

namespace {
constexpr uint16_t input_status_port = 0x3DA;
constexpr uint8_t vertical_retrace = 0x08;
constexpr uint16_t dac_read_index = 0x3C7;
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;
constexpr int palette_bytes = 256 * 3;
}  // namespace

void wait_retrace_start() {
    // Let a retrace already in progress pass, then catch the start of the next.
    while (pc::inb(input_status_port) & vertical_retrace) {
    }
    while (!(pc::inb(input_status_port) & vertical_retrace)) {
    }
}

void get_palette(uint8_t* buffer, int first, int count) {
    pc::outb(dac_read_index, uint8_t(first));
    for (int i = 0; i < count * 3; ++i) buffer[i] = pc::inb(dac_data);
}

void set_palette(const uint8_t* buffer, int first, int count) {
    wait_retrace_start();
    pc::outb(dac_write_index, uint8_t(first));
    for (int i = 0; i < count * 3; ++i) pc::outb(dac_data, buffer[i]);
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
