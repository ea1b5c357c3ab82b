// Shared pieces of the intro's tests: the build's intro in place before each
// test (as its data and as the carried block), a palette whose entries all differ, and a font sheet whose glyph
// cells are filled with their own character code, so the strip tells which
// glyph went where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "intro/intro_data.h"
#include "intro/tests/build_intro.h"
#include "intro/intro_state.h"
#include "intro/scroller.h"
#include "machine/fresh_program.h"
#include "machine/testing.h"

namespace intro_test {

// Every test starts from a fresh intro.
inline const bool fresh_intro = pc::testing::reset_before_each_test(intro::reset_intro_state);

constexpr uint8_t top_left_cell = 0xAA;  // what codes at offset 0 show

inline uint8_t test_palette[768];
inline uint8_t test_sheet[64000];
inline uint16_t test_glyphs[256];

class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        intro::intro_data = build_intro().data;
        pc::testing::set_carried_data(build_intro().block, build_intro().size);
        for (int i = 0; i < 768; ++i) test_palette[i] = uint8_t((i / 3 + (i % 3) * 21) % 64);
        std::memset(test_sheet, 0, sizeof test_sheet);
        for (int c = 0; c < 256; ++c) {
            test_glyphs[c] = uint16_t((c / 32) * 10 * 320 + (c % 32) * 9);
            for (int r = 0; r < 10; ++r)
                std::memset(test_sheet + test_glyphs[c] + r * 320, c == 0 ? top_left_cell : c, 9);
        }
    }

    // The test font and palette, and `text` as the whole scroll text.
    void use_test_data(const std::string& text) {
        intro::IntroData& d = intro::intro_data;
        d.palette = test_palette;
        d.font_sheet = test_sheet;
        std::memcpy(d.glyph_table, test_glyphs, sizeof d.glyph_table);
        std::memset(d.scroll_text, 0, sizeof d.scroll_text);
        std::memcpy(d.scroll_text, text.data(), text.size());
    }
};

// Strip byte at column `x` of row `r`.
inline uint8_t strip_at(int x, int r = 0) {
    return intro::intro_state.scroller.scroll_buffer[r * intro::strip_row_length() + x];
}

}  // namespace intro_test
