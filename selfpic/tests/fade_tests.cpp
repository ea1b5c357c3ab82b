// The fades as the DAC sees them: 256 steps, 2^planes entries a step, from
// black up to the picture palette's top six bits and back down to black.
#include <algorithm>
#include <array>
#include <string>

#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::make_image;
using selfpic_test::SelfpicTest;

// Per step (a write of FFh to the PEL mask): the entries written to 3C8h
// and the first entry's red value.
struct FadeTrace {
    // One count for each step, in order; a step that writes no entry stays at 0.
    std::vector<int> entries;
    // -1 remains if a step never writes entry 0, which no expected value can match.
    std::vector<int> first_red;
};

// Each call replaces the earlier watch, so the two fades get separate traces. The watch holds a
// reference to t, which must outlive the port writes. The counter is copied into the lambda and
// keeps its value between writes.
void trace_into(FadeTrace& t) {
    int component = 0;
    pc::port_write_watch = [&t, component](uint16_t port, uint8_t value) mutable {
        if (port == 0x3C6 && value == 0xFF) {
            t.entries.push_back(0);
            t.first_red.push_back(-1);
        } else if (port == 0x3C8 && !t.entries.empty()) {
            ++t.entries.back();
            // Only entry 0 is followed: its index sets the counter to 0, so the next data byte is
            // red. Any other index makes it negative, and that entry's three data bytes are passed
            // over.
            component = value == 0 ? 0 : -100;
        } else if (port == 0x3C9 && component >= 0 && !t.first_red.empty()) {
            if (component == 0) t.first_red.back() = value;
            ++component;
        }
    };
}

TEST_F(SelfpicTest, FadesRun256StepsOverTwoToThePlanesEntries) {
    const std::pair<uint16_t, int> cases[] = {{2, 4}, {3, 8}, {4, 16}, {8, 256}};
    for (const auto& [planes, entries] : cases) {
        SCOPED_TRACE(planes);
        // No pixel data is needed, because the fades run here without a mode set or any drawing
        // and use just the palette and the plane count.
        use_image(make_image({16, 2, 16, planes, 1}, {}));
        pc::testing::Machine m;
        FadeTrace in, out;
        m.run([&] {
            start();
            // Set after start, so that only the fade's own writes are counted.
            trace_into(in);
            fade_in();
            trace_into(out);
            fade_out();
            return 0;
        });
        ASSERT_EQ(in.entries.size(), 256u);
        ASSERT_EQ(out.entries.size(), 256u);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(in.entries[i], entries);
            EXPECT_EQ(out.entries[i], entries);
        }
        // Entry 0's red is 17 in the test palette: max(0, 17 - (255 - i)) >> 2 and max(0, 17 - i) >> 2.
        for (int i = 0; i < 256; ++i) {
            // The subtraction comes before the shift. Fading in, step 242 gives 17 - 13 = 4, shown
            // as 1, and step 255 gives 17, shown as 4. Fading out, step 13 still shows 1 and step
            // 14 shows 0.
            EXPECT_EQ(in.first_red[i], std::max(0, 17 - (255 - i)) >> 2) << "fade in, step " << i;
            EXPECT_EQ(out.first_red[i], std::max(0, 17 - i) >> 2) << "fade out, step " << i;
        }
    }
}

TEST_F(SelfpicTest, FadeInReachesThePaletteTopSixBitsAndFadeOutBlack) {
    pc::testing::Machine m;
    std::array<uint8_t, 48> after_in{}, after_out{};
    m.run([&] {
        start();
        set_display_mode(adapter_vga, 4, true);
        fade_in();
        // Sixteen entries of three components make the 48 bytes, in the same order as the picture
        // palette.
        for (int i = 0; i < 48; ++i) after_in[i] = m.state().dac.rgb[i / 3][i % 3];
        fade_out();
        for (int i = 0; i < 48; ++i) after_out[i] = m.state().dac.rgb[i / 3][i % 3];
        return 0;
    });
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(after_in[i], selfpic_state.picture.palette[i] >> 2) << i;
        EXPECT_EQ(after_out[i], 0) << i;
    }
}

TEST_F(SelfpicTest, WithTheFadeFlagTheModeSetLeavesTheDacBlack) {
    pc::testing::Machine m;
    bool black = true, coloured = false;
    m.run([&] {
        start();
        set_display_mode(adapter_vga, 4, true);
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c) black = black && m.state().dac.rgb[i][c] == 0;
        set_display_mode(adapter_vga, 4, false);
        // Byte 45 is the red of entry 15. The attribute palette matters too: unless register 9
        // holds 9, colour 9 would look up another DAC entry.
        coloured = m.state().dac.rgb[15][0] == selfpic_state.picture.palette[45] >> 2 && m.state().vga.attr[9] == 9;
        return 0;
    });
    EXPECT_TRUE(black);
    EXPECT_TRUE(coloured) << "picture palette and the identity attribute palette";
}

TEST_F(SelfpicTest, NoFadesForEgaOrAOnePlanePicture) {
    for (const char* tail : {"/EGA /FAD", "/VGA /FAD"}) {
        SCOPED_TRACE(tail);
        if (std::string(tail) == "/VGA /FAD") use_image(make_image({16, 2, 2, 1, 1}, {0xFF, 0, 0, 0}));
        pc::testing::Machine m(selfpic_test::with_keys("k"));
        int pel_writes = 0;
        // Each fade step writes the PEL mask, as the traces above rely on, so no write to 3C6h
        // means that not even one step ran.
        pc::port_write_watch = [&](uint16_t port, uint8_t) { pel_writes += port == 0x3C6; };
        EXPECT_EQ(m.run(selfpic_main, tail), 'k');
        EXPECT_EQ(pel_writes, 0);
    }
}

}  // namespace
