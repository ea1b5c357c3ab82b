// The recordings' sharp scaler: where the picture goes, and what becomes of
// its pixels.
#include "host/sharp_scaler.h"

#include "host/picture_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pc::host::Scaling;
using pc::host::sharp_scaling;
using pc::host::SharpScaler;

// The geometry the scaler follows, the window's, in the sizes of videos.
TEST(SharpScaler, GeometryOfEveryModeInCommonVideoSizes) {
    struct Case {
        int frame_w, frame_h, out_w, out_h;
        Scaling expected;
    };
    const Case cases[] = {
        {720, 400, 1440, 1080, {2, 2, {0, 0, 1440, 1080}}},     // text mode
        {320, 200, 1440, 1080, {4, 5, {0, 0, 1440, 1080}}},     // mode 13h
        {640, 480, 1440, 1080, {2, 2, {0, 0, 1440, 1080}}},     // mode 12h
        {640, 350, 1440, 1080, {2, 3, {0, 0, 1440, 1080}}},     // mode 10h
        {640, 200, 1440, 1080, {2, 5, {0, 0, 1440, 1080}}},     // mode 0Eh
        {320, 200, 1920, 1080, {4, 5, {240, 0, 1440, 1080}}},   // wide: borders left and right
        {320, 200, 640, 720, {2, 2, {0, 120, 640, 480}}},       // tall: above and below
        {640, 480, 640, 480, {1, 1, {0, 0, 640, 480}}},         // its own size
        {720, 400, 320, 240, {1, 1, {0, 0, 320, 240}}},         // smaller than the picture
        {720, 400, 0, 0, {1, 1, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame_w) + "x" + std::to_string(c.frame_h) + " in " + std::to_string(c.out_w) +
                     "x" + std::to_string(c.out_h));
        EXPECT_EQ(sharp_scaling(c.frame_w, c.frame_h, c.out_w, c.out_h), c.expected);
    }
}

std::vector<uint8_t> scaled(const std::vector<uint8_t>& rgb, int w, int h, int out_w, int out_h) {
    std::vector<uint8_t> out(size_t(out_w) * out_h * 4, 0xAA);
    SharpScaler scaler;
    scaler.scale(rgb.data(), w, h, out.data(), out_w, out_h, out_w * 4);
    return out;
}

// B, G, R, 0 of an output pixel.
std::vector<uint8_t> at(const std::vector<uint8_t>& out, int out_w, int x, int y) {
    const uint8_t* p = &out[(size_t(y) * out_w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(SharpScaler, WholeFactorsAloneRepeatEachPixelExactly) {
    // 640x480 into 1280x960: two by two, nothing to blend.
    std::vector<uint8_t> rgb(640 * 480 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 + i / 1920);
    const std::vector<uint8_t> out = scaled(rgb, 640, 480, 1280, 960);
    for (int y = 0; y < 960; y += 7)
        for (int x = 0; x < 1280; x += 3) {
            const uint8_t* s = &rgb[(size_t(y / 2) * 640 + x / 2) * 3];
            ASSERT_EQ(at(out, 1280, x, y), (std::vector<uint8_t>{s[2], s[1], s[0], 0})) << x << "," << y;
        }
}

TEST(SharpScaler, BlocksStayEvenAndOnlyTheirEdgesBlend) {
    // A checkerboard in mode 13h into 1440x1080: pixels 4.5 wide and 5.4
    // high. Each output pixel whose centre lies more than an eighth of a
    // source pixel (half a repeated pixel) from a pixel edge, across and
    // down, is that source pixel's colour unmixed; only those nearer blend.
    std::vector<uint8_t> rgb(320 * 200 * 3);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            for (int k = 0; k < 3; ++k) rgb[(size_t(y) * 320 + x) * 3 + k] = (x + y) % 2 ? 255 : 0;
    const std::vector<uint8_t> out = scaled(rgb, 320, 200, 1440, 1080);
    auto near_edge = [](double at) {
        const double f = at - int(at);
        return f < 0.126 || f > 0.874;
    };
    int pure = 0, blended = 0;
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1440; ++x) {
            const double sx = (x + 0.5) * 320 / 1440, sy = (y + 0.5) * 200 / 1080;
            const std::vector<uint8_t> p = at(out, 1440, x, y);
            ASSERT_EQ(p[3], 0);
            if (near_edge(sx) || near_edge(sy)) {
                blended += p[0] != 0 && p[0] != 255;
                continue;
            }
            ++pure;
            const uint8_t expected = (int(sx) + int(sy)) % 2 ? 255 : 0;
            ASSERT_EQ(p, (std::vector<uint8_t>{expected, expected, expected, 0})) << x << "," << y;
        }
    EXPECT_GT(pure, 1440 * 1080 / 2);
    EXPECT_GT(blended, 0);
}

TEST(SharpScaler, ThePictureSitsBetweenBlackBorders) {
    const std::vector<uint8_t> rgb(320 * 200 * 3, 200);
    const std::vector<uint8_t> out = scaled(rgb, 320, 200, 1920, 1080);
    const std::vector<uint8_t> black{0, 0, 0, 0}, grey{200, 200, 200, 0};
    for (int y : {0, 539, 1079}) {
        EXPECT_EQ(at(out, 1920, 0, y), black);
        EXPECT_EQ(at(out, 1920, 239, y), black);
        EXPECT_EQ(at(out, 1920, 240, y), grey);
        EXPECT_EQ(at(out, 1920, 1679, y), grey);
        EXPECT_EQ(at(out, 1920, 1680, y), black);
        EXPECT_EQ(at(out, 1920, 1919, y), black);
    }
}

TEST(SharpScaler, KeepsItsTablesAcrossSizes) {
    // One scaler for frames of changing modes gives what a fresh one gives.
    std::vector<uint8_t> text(720 * 400 * 3), graphics(320 * 200 * 3);
    for (size_t i = 0; i < text.size(); ++i) text[i] = uint8_t(i % 251);
    for (size_t i = 0; i < graphics.size(); ++i) graphics[i] = uint8_t(i % 241);
    std::vector<uint8_t> out(640 * 480 * 4);
    SharpScaler scaler;
    scaler.scale(text.data(), 720, 400, out.data(), 640, 480, 640 * 4);
    scaler.scale(graphics.data(), 320, 200, out.data(), 640, 480, 640 * 4);
    EXPECT_EQ(out, scaled(graphics, 320, 200, 640, 480));
    scaler.scale(text.data(), 720, 400, out.data(), 640, 480, 640 * 4);
    EXPECT_EQ(out, scaled(text, 720, 400, 640, 480));
}

// A recording scales the cells of a grid one by one where their source
// pixels changed: cell by cell gives the whole frame, and a pixel changed
// outside a cell's source area leaves that cell as it was.
TEST(SharpScaler, CellsScaledOneByOneMakeTheFrameAndDependOnTheirSourceAlone) {
    struct Case {
        int w, h, out_w, out_h;
    };
    for (const Case& c : {Case{320, 200, 1440, 1080}, Case{720, 400, 1920, 1080}, Case{640, 480, 320, 240},
                          Case{320, 200, 640, 720}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.out_w) + "x" +
                     std::to_string(c.out_h));
        std::vector<uint8_t> rgb(size_t(c.w) * c.h * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 29 + i / 997);
        const std::vector<uint8_t> whole = scaled(rgb, c.w, c.h, c.out_w, c.out_h);
        SharpScaler scaler;
        std::vector<uint8_t> cells(whole.size(), 0xAA);
        constexpr int grid = 8;
        for (int r = 0; r < grid; ++r)
            for (int k = 0; k < grid; ++k)
                scaler.scale_area(rgb.data(), c.w, c.h, cells.data(), c.out_w, c.out_h, c.out_w * 4,
                                  pc::host::grid_cell(c.out_w, c.out_h, grid, grid, k, r));
        EXPECT_TRUE(cells == whole);
        // One source pixel changed: the cells whose source area misses it stay.
        const int px = c.w / 3, py = c.h / 2;
        std::vector<uint8_t> changed = rgb;
        changed[(size_t(py) * c.w + px) * 3 + 1] ^= 0x5A;
        const std::vector<uint8_t> after = scaled(changed, c.w, c.h, c.out_w, c.out_h);
        int moved = 0;
        for (int r = 0; r < grid; ++r)
            for (int k = 0; k < grid; ++k) {
                const pc::host::Rect cell = pc::host::grid_cell(c.out_w, c.out_h, grid, grid, k, r);
                const pc::host::Rect src = scaler.source_area(c.w, c.h, c.out_w, c.out_h, cell);
                const bool covers = px >= src.x && px < src.x + src.w && py >= src.y && py < src.y + src.h;
                bool same = true;
                for (int y = cell.y; y < cell.y + cell.h; ++y)
                    same = same && std::equal(&whole[(size_t(y) * c.out_w + cell.x) * 4],
                                              &whole[(size_t(y) * c.out_w + cell.x + cell.w) * 4],
                                              &after[(size_t(y) * c.out_w + cell.x) * 4]);
                if (!covers) {
                    EXPECT_TRUE(same) << "cell " << k << "," << r;
                }
                moved += !same;
            }
        EXPECT_GE(moved, 1);
    }
}

}  // namespace
