// The start, show and exit effects: fades through the DAC, tile passes, and
// the rising and sinking picture through the CRTC.
#include <gtest/gtest.h>

#include <numeric>

#include "intro/intro_flow.h"
#include "intro/tests/intro_fixture.h"
#include "machine/pc.h"

using namespace intro;
using namespace intro_test;

namespace {

// Runs the effects in a simulated machine and judges them by what they leave in the DAC, the video
// memory, the CRTC registers and the monitor image. A test first picks an effect and its steps in
// intro_data, then calls run, which sets the video mode, sets up the buffers, plays the body and
// releases the buffers again. The checks that follow read the machine after its program has ended.
// This array replaces the build's picture, so expected pixels can be worked out from their
// position.
uint8_t test_picture[64000];

class Effects : public IntroTest {
protected:
    void SetUp() override {
        IntroTest::SetUp();
        // Values run from 1 to 251 and are never 0, so a 0 in video memory marks a pixel that was
        // cleared or not drawn. As 320 is no multiple of 251, neighbouring rows differ and a
        // shifted picture is noticed.
        for (int i = 0; i < 64000; ++i) test_picture[i] = uint8_t(1 + i % 251);
        // Has to follow the base SetUp, which overwrites the whole of intro_data.
        intro_data.picture = test_picture;
    }
    // Runs `body` with the buffers set up, in `mode`.
    void run(uint8_t mode, const std::function<void()>& body) {
        m.run([&] {
            pc::video_set_mode(mode);
            if (!set_up_buffers()) return 1;
            body();
            release_buffers();
            return 0;
        });
    }
    int dac_sum() {
        int sum = 0;
        for (auto& c : m.state().dac.rgb) sum += c[0] + c[1] + c[2];
        return sum;
    }
    const uint8_t* vram() { return m.state().vram; }
    int line_compare() {
        const auto& crtc = m.state().vga.crtc;
        // Bits 0 to 7 are in register 0x18. Bit 8 is bit 4 of register 0x07 (0x10 << 4 = 0x100),
        // and bit 9 is bit 6 of register 0x09 (0x40 << 3 = 0x200).
        return crtc[0x18] | (crtc[0x07] & 0x10) << 4 | (crtc[0x09] & 0x40) << 3;
    }
    // A member, so its state outlives run and one test can run several programs in it.
    pc::testing::Machine m;
};

TEST_F(Effects, StartFadeTakesTheTextScreensColoursToBlackInItsSteps) {
    run(3, [] {});
    const int white = m.state().dac.rgb[63][0];
    ASSERT_EQ(white, 63);
    intro_data.start_fade_steps = 10;
    run(3, [] { start_effect(); });
    // A step takes 1 off: 63 less 10 is 53. With 64 steps even a 63 reaches 0.
    EXPECT_EQ(m.state().dac.rgb[63][0], 53);
    intro_data.start_fade_steps = 64;
    run(3, [] { start_effect(); });
    EXPECT_EQ(dac_sum(), 0);
}

TEST_F(Effects, OtherStartEffectsLeaveTheColours) {
    for (uint8_t e : {0, 1, 3, 200}) {
        intro_data.start_effect = e;
        run(3, [] { start_effect(); });
        EXPECT_EQ(m.state().dac.rgb[63][0], 63) << int(e);
    }
}

TEST_F(Effects, ShowFadeReachesThePaletteAndExitFadeReachesBlack) {
    // Every component at either end of the range: the worst case for 64 steps.
    for (int i = 0; i < 768; ++i) test_palette[i] = i % 2 ? 63 : (i % 5 == 0 ? 0 : 1 + i % 62);
    intro_data.palette = test_palette;
    run(0x13, [] { show_effect(); });
    for (int c = 0; c < 256; ++c)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(m.state().dac.rgb[c][k], test_palette[c * 3 + k]) << c;
    EXPECT_EQ(0, std::memcmp(vram(), test_picture, 64000));
    // The picture is faded in again first, so that the exit fade starts from the full palette.
    run(0x13, [] {
        show_effect();
        exit_effect();
    });
    EXPECT_EQ(dac_sum(), 0);
}

TEST_F(Effects, ShowAtOnceAndUnknownShowEffects) {
    intro_data.palette = test_palette;
    intro_data.show_effect = 1;
    run(0x13, [] { show_effect(); });
    EXPECT_EQ(0, std::memcmp(vram(), test_picture, 64000));
    // Entry 301 is 100 * 3 + 1, the green of colour 100.
    EXPECT_EQ(m.state().dac.rgb[100][1], test_palette[301]);
    intro_data.show_effect = 9;
    run(0x13, [] { show_effect(); });
    EXPECT_EQ(std::count(vram(), vram() + 64000, 0), 64000);  // the picture is not shown
}

TEST_F(Effects, TilesNamingEveryTileOnceClearTheScreenAndAllZeroClearsOnlyTileZero) {
    std::iota(intro_data.exit_tile_order, intro_data.exit_tile_order + 160, 0);
    std::reverse(intro_data.exit_tile_order, intro_data.exit_tile_order + 160);
    intro_data.exit_effect = 3;
    intro_data.show_effect = 1;
    run(0x13, [] {
        show_effect();
        exit_effect();
    });
    // 160 tiles of 20 x 20 pixels make up the 64000 of the screen, so a tile left out would show.
    EXPECT_EQ(std::count(vram(), vram() + 64000, 0), 64000);

    std::memset(intro_data.exit_tile_order, 0, 160);
    run(0x13, [] {
        show_effect();
        exit_effect();
    });
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool in_tile_0 = x < 20 && y < 20;
            ASSERT_EQ(vram()[y * 320 + x], in_tile_0 ? 0 : test_picture[y * 320 + x]) << x << "," << y;
        }
}

TEST_F(Effects, TilesRevealOneTileAFrameAndSkipNumbersPastTheScreen) {
    std::iota(intro_data.show_tile_order, intro_data.show_tile_order + 160, 0);
    intro_data.show_tile_order[5] = 200;  // off the screen: skipped
    intro_data.show_effect = 3;
    const uint64_t start = m.now_ns();
    run(0x13, [] { show_effect(); });
    // 159 tiles at 14 ms, a little less than one frame at 70 Hz, take at least 2.226 s; the
    // skipped tile is not counted.
    EXPECT_GE(m.now_ns() - start, 159 * 14'000'000ull);  // one tile per retrace
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool in_tile_5 = x >= 100 && x < 120 && y < 20;
            ASSERT_EQ(vram()[y * 320 + x], in_tile_5 ? 0 : test_picture[y * 320 + x]) << x << "," << y;
        }
}

TEST_F(Effects, RisingEndsWithLineCompareZeroAndTheStartAddressBeyondThePicture) {
    // 3 does not divide 400, 400 is the whole height in scan lines, and a step of 0 must still
    // come to an end.
    for (uint16_t step : {1, 3, 400, 0}) {
        SCOPED_TRACE(step);
        intro_data.show_effect = 4;
        intro_data.show_step = step;
        run(0x13, [] { show_effect(); });
        EXPECT_EQ(line_compare(), 0);
        EXPECT_EQ(m.state().vga.crtc[0x0C], 0x7F);
        EXPECT_EQ(m.state().vga.crtc[0x0D], 0xFF);
        EXPECT_EQ(0, std::memcmp(vram(), test_picture, 64000));
        // The monitor shows the picture from its second row on, as a VGA
        // splits on the line after the compare value.
        const auto image = m.screen();
        ASSERT_EQ(image.width, 320);
        const auto& c = m.state().dac.rgb[test_picture[198 * 320 + 5]];
        EXPECT_NEAR(image.rgb[(199 * 320 + 5) * 3], c[0] * 255 / 63, 4);
    }
}

TEST_F(Effects, SplitLineSetsItsNineBitsAndTheScreenShowsThePictureFromThere) {
    // 255 and 256 lie on either side of the carry into bit 8; 401 is below the last scan line,
    // 399, so no picture row shows.
    for (int value : {0, 255, 256, 300, 401}) {
        SCOPED_TRACE(value);
        intro_data.show_effect = 1;
        run(0x13, [value] {
            show_effect();
            pc::outb(0x3D4, 0x0C);
            pc::outb(0x3D5, 0x7F);
            pc::outb(0x3D4, 0x0D);
            pc::outb(0x3D5, 0xFF);
            pc::outb(0x3D4, 0x09);
            pc::outb(0x3D5, uint8_t(pc::inb(0x3D5) | 0x40));  // bit 9 set: cleared by the split
            set_split_line(value);
        });
        EXPECT_EQ(line_compare(), value);
        const auto image = m.screen();
        for (int y = 0; y < 200; ++y) {
            const bool picture = y * 2 > value;
            const uint8_t index = picture ? test_picture[(y * 2 - value - 1) / 2 * 320 + 7] : 0;
            const uint8_t* c = m.state().dac.rgb[index];
            ASSERT_NEAR(image.rgb[(y * 320 + 7) * 3 + 1], c[1] * 255 / 63, 4) << y;
        }
    }
}

TEST_F(Effects, SinkingEndsWithTheSplitLineBelowTheScreen) {
    for (uint16_t step : {1, 7}) {
        intro_data.exit_effect = 4;
        intro_data.exit_step = step;
        run(0x13, [] { exit_effect(); });
        // 402 is the first value past 401 in steps of 1; in steps of 7 it is 406, since 57 * 7 is
        // only 399.
        const int expected = step == 1 ? 402 : 406;
        EXPECT_EQ(line_compare(), expected) << step;
        EXPECT_EQ(m.state().vga.crtc[0x0C], 0x7F);
        // Nothing of the picture at address 0 is on the monitor any more.
        const auto image = m.screen();
        EXPECT_EQ(std::count(image.rgb.begin(), image.rgb.end(), 0), long(image.rgb.size()));
    }
}

}  // namespace
