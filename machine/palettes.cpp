// The DAC contents that the BIOS loads at a mode set.

#include "machine/internal.h"

namespace pc {

namespace {

// The 64 colours of the EGA: bits 0-2 blue, green, red at 2/3, bits 3-5 at 1/3.
void ega_colour(int i, uint8_t* rgb) {
    auto level = [&](int hi_bit, int lo_bit) {
        return uint8_t(((i >> hi_bit) & 1) * 42 + ((i >> lo_bit) & 1) * 21);
    };
    rgb[0] = level(2, 5);
    rgb[1] = level(1, 4);
    rgb[2] = level(0, 3);
}

// Mode 13h: 16 EGA colours, 16 greys, then nine rings of 24 hues (three
// intensities times three saturations), then black.
void vga_256(uint8_t (*rgb)[3]) {
    static const uint8_t egaidx[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; ++i) ega_colour(egaidx[i], rgb[i]);
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) rgb[16 + i][0] = rgb[16 + i][1] = rgb[16 + i][2] = greys[i];
    static const uint8_t ramps[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    int n = 32;
    for (const auto& r : ramps) {
        uint8_t lo = r[0], hi = r[4];
        // Hue circle: blue -> magenta -> red -> yellow -> green -> cyan -> blue.
        for (int k = 0; k < 24; ++k) {
            uint8_t R, G, B;
            int seg = k / 4, step = k % 4;
            uint8_t up = r[step], down = r[4 - step];
            switch (seg) {
            case 0: R = up; G = lo; B = hi; break;
            case 1: R = hi; G = lo; B = down; break;
            case 2: R = hi; G = up; B = lo; break;
            case 3: R = down; G = hi; B = lo; break;
            case 4: R = lo; G = hi; B = up; break;
            default: R = lo; G = down; B = hi; break;
            }
            rgb[n][0] = R;
            rgb[n][1] = G;
            rgb[n][2] = B;
            ++n;
        }
    }
    for (; n < 256; ++n) rgb[n][0] = rgb[n][1] = rgb[n][2] = 0;
}

}  // namespace

void load_default_dac(uint8_t mode) {
    uint8_t rgb[256][3] = {};
    if (mode == 0x13) {
        vga_256(rgb);
    } else if (mode == 0x07 || mode == 0x0F) {
        for (int i = 0; i < 64; ++i) {
            uint8_t v = (i & 0x10) ? 63 : (i & 0x08) ? 42 : 0;
            rgb[i][0] = rgb[i][1] = rgb[i][2] = v;
        }
    } else {
        for (int i = 0; i < 64; ++i) ega_colour(i, rgb[i]);
    }
    for (int i = 0; i < 256; ++i) dac_set(uint8_t(i), rgb[i][0], rgb[i][1], rgb[i][2]);
    shared_state->dac.pel_mask = 0xFF;
    shared_state->dac.write_index = shared_state->dac.read_index = 0;
    shared_state->dac.write_component = shared_state->dac.read_component = 0;
}

}  // namespace pc
