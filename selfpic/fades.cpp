// The fades: 256 steps, each writing the fade palette's first 2^planes
// entries to the DAC and then moving it one step towards the picture
// palette (fade_in) or towards black (fade_out). The 8-bit values change
// by one a step, so a DAC value changes at most every fourth step.
#include <cstring>

#include "machine/pc.h"
#include "selfpic/flow.h"
#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

constexpr int fade_steps = 256;

int fade_entries() { return selfpic_state.picture.plane_count > 4 ? 256 : 1 << selfpic_state.picture.plane_count; }

// Waits only while a retrace is in progress, not for the next one.
void wait_out_retrace() {
    pc::disable_interrupts();
    const uint16_t status = (pc::inb(0x3CC) & 1) ? 0x3DA : 0x3BA;
    while (pc::inb(status) & 0x08) {
    }
    pc::enable_interrupts();
}

void write_fade_palette(int entries) {
    pc::outb(0x3C6, 0xFF);
    for (int e = 0; e < entries; ++e) {
        pc::outb(0x3C8, uint8_t(e));
        for (int c = 0; c < 3; ++c) pc::outb(0x3C9, uint8_t(selfpic_state.run.fade_palette[e * 3 + c] >> 2));
    }
}

// Every byte of the fade palette := picture palette - `down`, clamped to 0..255.
void fade_palette_below_picture(int down) {
    for (int i = 0; i < 768; ++i) {
        const int v = selfpic_state.picture.palette[i] - down;
        selfpic_state.run.fade_palette[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

}  // namespace

void fade_in() {
    const int entries = fade_entries();
    for (int i = 0; i < fade_steps; ++i) {
        wait_out_retrace();
        write_fade_palette(entries);
        fade_palette_below_picture(254 - i);
    }
}

void fade_out() {
    const int entries = fade_entries();
    std::memcpy(selfpic_state.run.fade_palette, selfpic_state.picture.palette, sizeof selfpic_state.run.fade_palette);
    for (int i = 0; i < fade_steps; ++i) {
        wait_out_retrace();
        write_fade_palette(entries);
        fade_palette_below_picture(i + 1);
    }
}

}  // namespace selfpic
