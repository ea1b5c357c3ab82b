// Pictures made to order for the tests that run mkselfpic: RGB colours, a
// PNG drawn from them by a pattern, and the command line of the tool.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/render.h"

namespace selfpic_test {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// An 8-bit component as the monitor shows it through the DAC's six bits.
inline uint8_t through_dac(uint8_t v) { return pc::dac_to_8bit(uint8_t(v >> 2)); }

// `count` colours that differ from each other in every component's steps.
inline std::vector<Rgb> distinct_colours(int count) {
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back({uint8_t(i * 37 % 256), uint8_t(255 - i * 11 % 256), uint8_t(i * 5 % 256)});
    return colours;
}

// Writes a PNG of w x h to `path` whose pixel (x, y) has colour
// colours[pick(x, y) % colours.size()]; false when it cannot be written.
inline bool write_picture_png(const std::string& path, int w, int h, const std::vector<Rgb>& colours,
                              int (*pick)(int x, int y)) {
    pc::Frame f;
    f.width = w;
    f.height = h;
    f.rgb.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = colours[size_t(pick(x, y)) % colours.size()];
            uint8_t* p = &f.rgb[(size_t(y) * w + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    return pc::write_png(path, f);
}

// The shell command that runs the built mkselfpic with `arguments`.
inline std::string mkselfpic(const std::string& arguments) {
    return std::string(BUILD_DIR) + "/tools/mkselfpic/mkselfpic " + arguments;
}

}  // namespace selfpic_test
