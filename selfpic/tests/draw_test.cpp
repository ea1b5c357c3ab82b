// draw_picture: planes through the map mask, clipping at the right and the
// bottom, run-length coded lines, the built-in picture stored and coded
// alike, and banked lines that cross a 64 KB boundary.
#include <string>

#include "machine/test_support.h"
#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::make_image;
using selfpic_test::plane_byte;
using selfpic_test::SelfpicTest;

// The image must be in place and the machine running before this is called, because the plane
// count is read only after start_run. ASSERT_TRUE needs a void function and on failure leaves only
// show, so the caller's own expectations still run.
void show(uint16_t code) {
    selfpic_test::start_run();
    ASSERT_TRUE(set_display_mode(code, selfpic_state.picture.plane_count, false));
    draw_picture();
}

TEST_F(SelfpicTest, EachPlaneLineGoesToItsPlaneAtTheSameOffset) {
    // 16 x 2, 4 planes: line y, plane p holds bytes (y, p) and (y, p) + 8.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int p = 0; p < 4; ++p) pixels.push_back(uint8_t(0x10 * y + p)), pixels.push_back(uint8_t(0x10 * y + p + 8));
    // The third value, 99, does not match the 2 bytes that a plane line really has. The
    // expectations below hold only if the line length comes from the width.
    use_image(make_image({16, 2, 99, 4, 1}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        for (int y = 0; y < 2; ++y)
            for (int p = 0; p < 4; ++p) {
                EXPECT_EQ(plane_byte(p, uint16_t(80 * y)), 0x10 * y + p);
                EXPECT_EQ(plane_byte(p, uint16_t(80 * y + 1)), 0x10 * y + p + 8);
                EXPECT_EQ(plane_byte(p, uint16_t(80 * y + 2)), 0);
            }
        // Index 2 of the sequencer is the map mask. Left on a single plane, it would keep later
        // writes out of the other three.
        pc::outb(0x3C4, 2);
        EXPECT_EQ(pc::inb(0x3C5), 0x0F) << "all planes on again";
        return 0;
    });
}

TEST_F(SelfpicTest, AOnePlanePictureInMode12hLightsAllFourPlanes) {
    use_image(make_image({16, 1, 2, 1, 1}, {0xA5, 0x0F}));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        // The one plane's byte has to reach all four, so a set pixel gets colour 15 and a clear
        // one colour 0, whatever the other planes held.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(plane_byte(p, 0), 0xA5);
        return 0;
    });
}

TEST_F(SelfpicTest, APictureLargerThanTheScreenIsCutAtTheRightAndTheBottom) {
    // 1024 x 490 with one plane: 128 bytes a line, line y filled with y + 1.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 490; ++y) pixels.insert(pixels.end(), 128, uint8_t(y + 1));
    use_image(make_image({1024, 490, 128, 1, 1}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        EXPECT_EQ(plane_byte(0, 79), 1);
        EXPECT_EQ(plane_byte(0, 80), 2) << "line 1 starts at its own line, the rest of line 0 was skipped";
        EXPECT_EQ(plane_byte(0, 479 * 80 + 79), uint8_t(480));
        EXPECT_EQ(plane_byte(0, 480 * 80), 0) << "nothing below the screen";
        return 0;
    });
}

TEST_F(SelfpicTest, EgaKeepsTheTop350Lines) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), 80, uint8_t(y));
    use_image(make_image({640, 480, 80, 1, 1}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_ega);
        EXPECT_EQ(plane_byte(0, 349 * 80), uint8_t(349));
        EXPECT_EQ(plane_byte(0, 350 * 80), 0);
        return 0;
    });
}

TEST_F(SelfpicTest, CodedLinesCutRunsAtTheLineEndAndTakeC0hAsARunOfNone) {
    // Three lines of 3 bytes: a run of 5 (two bytes dropped), then C0h 77h
    // (nothing), a literal and a run of 2, then a run ending at the line's end.
    use_image(make_image({24, 3, 3, 1, 2}, {0xC5, 0xAA, 0xC0, 0x77, 0x01, 0xC2, 0x02, 0xC3, 0x05}));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        // In the second line C0h 77h yields no bytes, 01h stands for itself and C2h 02h gives two
        // more. The fourth column stays 0 only if the two bytes cut from the run of 5 are dropped
        // and not carried on.
        const uint8_t want[3][4] = {{0xAA, 0xAA, 0xAA, 0}, {0x01, 0x02, 0x02, 0}, {0x05, 0x05, 0x05, 0}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(plane_byte(0, uint16_t(80 * y + x)), want[y][x]) << y << "," << x;
        return 0;
    });
}

TEST_F(SelfpicTest, ACodedLineWiderThanTheScreenConsumesAllItsBytes) {
    // 1024 wide, one plane: 128 bytes a line as two runs of 64 (63 + 1) each... coded as
    // C2h-runs so that the line's second half lies beyond the screen.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int r = 0; r < 64; ++r) pixels.push_back(0xC2), pixels.push_back(uint8_t(r < 40 ? y + 1 : 0xEE));
    use_image(make_image({1024, 2, 128, 1, 2}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        EXPECT_EQ(plane_byte(0, 79), 1);
        EXPECT_EQ(plane_byte(0, 80), 2);
        EXPECT_EQ(plane_byte(0, 159), 2);
        return 0;
    });
}

TEST_F(SelfpicTest, DataThatEndsEarlyStopsAtTheLastWholeLine) {
    // The header promises 100 lines but the data holds two and a half. selfpic_main refuses such
    // an image before it draws, so this calls draw_picture through show to reach its own stop at
    // the end of the data.
    use_image(make_image({16, 100, 2, 1, 1}, {0x11, 0x11, 0x22, 0x22, 0x33}));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        EXPECT_EQ(plane_byte(0, 80), 0x22);
        EXPECT_EQ(plane_byte(0, 160), 0) << "half a line is not drawn";
        return 0;
    });
}

TEST_F(SelfpicTest, TheBuiltInPictureCodedDrawsLikeTheStoredOne) {
    const std::vector<uint8_t> coded = pc::testing::read_bytes(std::string(BUILD_DIR) + "/selfpic/selfpic_rle.bin");
    ASSERT_GT(coded.size(), 0x540u);
    // With a stored image here both passes would draw the same kind of data, and the comparison
    // would prove nothing about decoding.
    EXPECT_EQ(coded[0x13], 2);
    std::vector<uint8_t> stored_planes, coded_planes;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 draws the picture the fixture already carries, so the coded one may replace it
        // only in the second pass, and before that pass's machine starts.
        if (pass == 1) use_image(coded);
        std::vector<uint8_t>& planes = pass == 0 ? stored_planes : coded_planes;
        pc::testing::Machine m;
        m.run([&] {
            show(adapter_vga);
            for (int p = 0; p < 4; ++p) {
                // The result is dropped on purpose: the call leaves plane p selected for reading,
                // which the plain vga_read calls below depend on. They cover 80 x 480 = 38400
                // bytes a plane.
                plane_byte(p, 0);
                for (uint16_t o = 0; o < 38400; ++o) planes.push_back(pc::vga_read(o));
            }
            return 0;
        });
    }
    EXPECT_TRUE(stored_planes == coded_planes);
}

TEST_F(SelfpicTest, A256ColourPictureIn320x200KeepsItsTopLeftCorner) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 400; ++x) pixels.push_back(uint8_t(x + y));
    use_image(make_image({400, 210, 400, 8, 1}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        show(adapter_vga);
        EXPECT_EQ(m.state().bda[pc::bda::video_mode], 0x13);
        const uint8_t* screen = pc::far_pointer(0xA000, 0);
        EXPECT_EQ(screen[319], uint8_t(319));
        EXPECT_EQ(screen[320], 1) << "line 1 starts with x 0";
        EXPECT_EQ(screen[199 * 320 + 5], uint8_t(204));
        return 0;
    });
}

// Tseng's segment select register 3CDh, one write a bank change.
std::vector<int> tseng_banks(const std::vector<selfpic_test::PortWrite>& writes) {
    // Repeated writes of the same bank stay in the list, so a needless bank change makes the
    // comparison with {0, 1} fail.
    std::vector<int> banks;
    for (const auto& [port, value] : writes)
        if (port == 0x3CD) banks.push_back(value & 0x0F);
    return banks;
}

TEST_F(SelfpicTest, BankedLinesThatCrossABankEndGoOnInTheNextBank) {
    // 640 x 103, 256 colours: the last line, 102, starts at FF00h of bank 0.
    std::vector<uint8_t> pixels;
    // 102 x 640 is FF00h, which leaves 256 bytes in bank 0 and 384 for bank 1. Dividing x by 3
    // keeps the values within a byte, up to 213, so each part of the line can be recognised.
    for (int y = 0; y < 103; ++y)
        for (int x = 0; x < 640; ++x) pixels.push_back(uint8_t(y == 102 ? x / 3 : 1));
    use_image(make_image({640, 103, 640, 8, 1}, pixels));
    pc::testing::Machine m;
    m.run([&] {
        start();
        parse_switches();
        // Watching starts after the switches are parsed, so the list covers the mode set and the
        // drawing together.
        watch_ports();
        EXPECT_TRUE(set_display_mode(selfpic_state.run.adapter_code, 8, false));
        draw_picture();
        const uint8_t* a000 = pc::far_pointer(0xA000, 0);
        EXPECT_EQ(a000[0xFF00], 0);
        EXPECT_EQ(a000[0xFFFF], 255 / 3);
        EXPECT_EQ(a000[0x0000], 256 / 3) << "byte 256 of line 102 is the first of bank 1";
        EXPECT_EQ(a000[0x017F], 639 / 3);
        EXPECT_EQ(a000[0x0180], 1) << "past line 102's tail: line 0 of bank 0 (the machine has one bank of memory)";
        return 0;
    }, "/TNG");
    EXPECT_EQ(tseng_banks(writes), (std::vector<int>{0, 1}));
}

}  // namespace
