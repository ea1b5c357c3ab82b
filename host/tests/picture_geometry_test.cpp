// Where the picture goes in the window, for the modes' resolutions at
// common window and screen sizes.
#include <gtest/gtest.h>

#include <cstring>

#include "host/picture_geometry.h"

namespace pc::host {

void PrintTo(const Rect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.w << "x" << r.h; }
void PrintTo(const Scaling& s, std::ostream* os) {
    *os << s.factor_x << "x" << s.factor_y << " into ";
    PrintTo(s.dest, os);
}

namespace {

struct Case {
    int frame_w, frame_h, out_w, out_h;
    Scaling expected;
};

TEST(PictureGeometry, PictureRectIsTheLargestCentred4By3) {
    const struct {
        int out_w, out_h;
        Rect expected;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},
        {1000, 720, {20, 0, 960, 720}},    // wide: bars left and right
        {960, 800, {0, 40, 960, 720}},     // tall: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},
        {101, 75, {0, 0, 100, 75}},        // odd sizes round down
        {0, 500, {0, 0, 0, 0}},
        {-5, -5, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(picture_rect(c.out_w, c.out_h), c.expected) << c.out_w << "x" << c.out_h;
}

TEST(PictureGeometry, SharpScalingRepeatsByTheLargestWholeFactorsThatFitTheRectangle) {
    const Case cases[] = {
        {320, 200, 960, 720, {3, 3, {0, 0, 960, 720}}},       // mode 13h, the default window
        {720, 400, 960, 720, {1, 1, {0, 0, 960, 720}}},       // text
        {640, 480, 960, 720, {1, 1, {0, 0, 960, 720}}},
        {320, 200, 1920, 1080, {4, 5, {240, 0, 1440, 1080}}},  // fullscreen on a 1080p screen
        {720, 400, 1920, 1080, {2, 2, {240, 0, 1440, 1080}}},
        {640, 480, 1280, 1024, {2, 2, {0, 32, 1280, 960}}},
        {640, 350, 2560, 1440, {3, 4, {320, 0, 1920, 1440}}},
        {320, 200, 200, 100, {1, 1, {33, 0, 133, 100}}},      // smaller than the mode: linear only
        {320, 200, 0, 0, {1, 1, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharp_scaling(c.frame_w, c.frame_h, c.out_w, c.out_h), c.expected)
            << c.frame_w << "x" << c.frame_h << " in " << c.out_w << "x" << c.out_h;
}

TEST(PictureGeometry, WholeScalingGivesExactBlocksInAShapeNear4By3) {
    const Case cases[] = {
        {320, 200, 960, 720, {3, 3, {0, 60, 960, 600}}},       // 16:10, a fifth from 4:3
        {320, 200, 1920, 1080, {5, 5, {160, 40, 1600, 1000}}},
        {320, 200, 1600, 1200, {5, 6, {0, 0, 1600, 1200}}},    // exactly 4:3
        {640, 480, 1920, 1080, {2, 2, {320, 60, 1280, 960}}},
        {640, 200, 960, 720, {1, 2, {160, 160, 640, 400}}},    // mode 0Eh: pixels twice as tall
        {720, 400, 2160, 1600, {3, 4, {0, 0, 2160, 1600}}},
        // Text has no shape near 4:3 below 2160 x 1600: the nearest, largest.
        {720, 400, 960, 720, {1, 1, {120, 160, 720, 400}}},
        {720, 400, 1920, 1080, {2, 2, {240, 140, 1440, 800}}},
        // Too small for 1 x 1: sharp scaling instead, so the picture stays whole.
        {320, 200, 300, 200, {1, 1, {17, 0, 266, 200}}},
    };
    for (const Case& c : cases) {
        const Scaling s = whole_scaling(c.frame_w, c.frame_h, c.out_w, c.out_h);
        EXPECT_EQ(s, c.expected) << c.frame_w << "x" << c.frame_h << " in " << c.out_w << "x" << c.out_h;
        if (c.frame_w <= c.out_w && c.frame_h <= c.out_h) {
            EXPECT_EQ(s.dest.w, c.frame_w * s.factor_x);
            EXPECT_EQ(s.dest.h, c.frame_h * s.factor_y);
        }
    }
}

TEST(PictureGeometry, RepeatPixelsMakesEvenBlocksWithinThePitch) {
    // 2 x 2 pixels, each its own colour, repeated 3 across and 2 down into
    // rows of 7 pixels (6 used): the pixel past each row stays untouched.
    const uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    uint32_t out[4 * 7];
    for (uint32_t& p : out) p = 0xEEEEEEEE;
    repeat_pixels(rgb, 2, 2, 3, 2, reinterpret_cast<uint8_t*>(out), 7 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint8_t* c = &rgb[(y / 2 * 2 + x / 3) * 3];
            EXPECT_EQ(out[y * 7 + x], 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]) << x << "," << y;
        }
    for (int y = 0; y < 4; ++y) EXPECT_EQ(out[y * 7 + 6], 0xEEEEEEEEu) << y;
}

}  // namespace
}  // namespace pc::host
