// The scroller: when glyphs are placed, the text's commands, and the colour
// cycling ranges as the live palette and the DAC show them.
#include <gtest/gtest.h>

#include "intro/intro_state.h"
#include "intro/tests/intro_fixture.h"
#include "machine/pc.h"

using namespace intro;
using namespace intro_test;

namespace {

// Feeds short scroll texts to the scroller and checks the strip, the live palette and the DAC
// after a known number of frames. Scroller::run installs the text, resets the scroller and plays
// the body, which looks at intro_state; the DAC is copied when the program ends, so checks on it
// follow run. This helper turns a literal into a string by its array size, because a conversion
// from a plain pointer would stop at the first zero byte, and a range's delay may be zero.
template <size_t N>
std::string bytes(const char (&s)[N]) {
    return std::string(s, N - 1);
}

// Keeps the order of the real frame loop: commands read in scroll_step act on the same frame's
// rotation, and present_frame shows both.
void frames(int n) {
    for (int i = 0; i < n; ++i) {
        scroll_step();
        cycle_colours();
        present_frame();
    }
}

class Scroller : public IntroTest {
protected:
    // Runs `body` on a fresh scroller over `text`.
    void run(const std::string& text, const std::function<void()>& body) {
        use_test_data(text);
        pc::testing::Machine m;
        m.run([&] {
            pc::video_set_mode(0x13);
            // Copies the picture palette into the live one, so the test palette must already be in
            // place.
            reset_scroller();
            body();
            return 0;
        });
        // The machine ends with this call, so the DAC is kept for the checks after it.
        dac = m.state().dac;
    }
    const uint8_t* dac_colour(int i) const { return dac.rgb[i]; }
    pc::Dac dac{};
};

TEST_F(Scroller, AtSpeedOneAGlyphIsPlacedEveryEightFramesAndCoversTheNinthColumn) {
    run("ABC", [] {
        frames(1);
        EXPECT_EQ(intro_state.scroller.text_position, 0);
        frames(7);
        EXPECT_EQ(intro_state.scroller.text_position, 0);
        frames(1);
        EXPECT_EQ(intro_state.scroller.text_position, 1);
        frames(8);
        EXPECT_EQ(intro_state.scroller.text_position, 2);
        // A glyph is placed at column 320 and moved left in the same frame. After frame 17, C
        // starts at 319, B at 311 and A at 303; A's ninth column would be 311, which B has
        // covered.
        for (int x = 303; x < 311; ++x) EXPECT_EQ(strip_at(x, 9), 'A') << x;
        for (int x = 311; x < 319; ++x) EXPECT_EQ(strip_at(x, 0), 'B') << x;
        EXPECT_EQ(strip_at(319, 5), 'C');
        EXPECT_EQ(strip_at(302), 0);
        // The shown columns are on the screen at the scroller offset.
        EXPECT_EQ(pc::far_pointer(0xA000, 0)[9 * 320 + 303], 'A');
    });
}

TEST_F(Scroller, AtSpeedZeroTheStripStandsStillWhileACharacterIsReadEachFrame) {
    // The literals are split because A, B and C are hex digits and would otherwise become part of
    // the escape before them.
    run("\xF3" "AB\xF2" "C", [] {
        frames(1);
        EXPECT_EQ(intro_state.scroller.scroll_speed, 0);
        // Column 320 is the first one right of the screen; without movement the glyph stays there.
        EXPECT_EQ(strip_at(320), 'A');
        frames(1);
        EXPECT_EQ(intro_state.scroller.text_position, 2);
        EXPECT_EQ(strip_at(320), 'B');
        for (int x = 0; x < 320; ++x) ASSERT_EQ(strip_at(x), 0) << x;
        frames(1);
        EXPECT_EQ(intro_state.scroller.scroll_speed, 1);
        // The faster command is carried out before C is placed, so C already moves one column in
        // this frame.
        EXPECT_EQ(strip_at(319), 'C');
    });
}

TEST_F(Scroller, SlowingDownAtSpeedZeroKeepsSpeedZero) {
    run("\xF3\xF3\xF3" "A", [] {
        frames(1);
        // The speed starts at 1. The second and third command find 0 and must not wrap the
        // unsigned value to 65535.
        EXPECT_EQ(intro_state.scroller.scroll_speed, 0);
    });
}

TEST_F(Scroller, TheRestartCommandAndTheEndOfTheTextBothStartTheTextAgain) {
    run("AB\xE7", [] {
        // Glyphs are due in frames 1, 9 and 17; the third reads the restart byte and goes on to
        // the A at byte 0.
        frames(17);
        EXPECT_EQ(intro_state.scroller.text_position, 0);
        EXPECT_EQ(strip_at(319), 'A');
    });
    run("", [] {
        intro_data.scroll_text[3999] = 'Z';
        intro_data.scroll_text[0] = 'Y';
        // Position is that of the last byte read, so the next is 3999, the text's last, and the
        // one after wraps to 0.
        intro_state.scroller.text_position = 3998;
        frames(1);
        EXPECT_EQ(strip_at(319), 'Z');
        frames(8);
        EXPECT_EQ(intro_state.scroller.text_position, 0);
        EXPECT_EQ(strip_at(319), 'Y');
    });
}

TEST_F(Scroller, ATextOfCommandsOnlyDoesNotHangTheFrame) {
    run("\xE7", [] {
        frames(2);
        // The restart at byte 0 leads back to itself, so reading must give up without placing a
        // glyph. 329 is the whole row, 320 shown columns and 9 hidden ones.
        for (int x = 0; x < 329; ++x) ASSERT_EQ(strip_at(x), 0) << x;
    });
}

TEST_F(Scroller, ACodeWithoutAGlyphShowsTheTopLeftCellOfTheSheet) {
    run("x", [] {
        intro_data.glyph_table['x'] = 0;
        frames(1);
        EXPECT_EQ(strip_at(319), top_left_cell);
    });
}

TEST_F(Scroller, ARangeWithDelayZeroRotatesEveryFrameAndItsColoursReachTheDac) {
    run(bytes("\xFA\x0A\x0E\x00" "A"), [this] {
        frames(1);
        // The count is the index of the top entry, so 0 means one range.
        EXPECT_EQ(intro_state.scroller.range_count, 0);
        for (int c = 10; c < 14; ++c)
            for (int k = 0; k < 3; ++k) {
                // The second colour byte is exclusive: 0x0A and 0x0E give colours 10 to 13. Each
                // takes the colour after it, and 13 takes that of 10.
                const int from = c == 13 ? 10 : c + 1;
                EXPECT_EQ(intro_state.scroller.live_palette[c * 3 + k], test_palette[from * 3 + k]);
            }
        frames(1);
        EXPECT_EQ(intro_state.scroller.live_palette[30], test_palette[36]);  // colour 10 holds 12
        // Colours outside the range keep theirs.
        EXPECT_EQ(intro_state.scroller.live_palette[27], test_palette[27]);
        EXPECT_EQ(intro_state.scroller.live_palette[42], test_palette[42]);
    });
    // Two frames mean two rotations: colour 13 shows (3 + 2) % 4 + 10 = 11.
    for (int c = 10; c < 14; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dac_colour(c)[k], test_palette[((c - 10 + 2) % 4 + 10) * 3 + k]);
}

TEST_F(Scroller, ARangeWithDelayThreeRotatesEveryFourthFrame) {
    run("\xFA\x0A\x0E\x03" "A", [] {
        int rotations = 0;
        uint8_t last = test_palette[30];
        for (int frame = 1; frame <= 9; ++frame) {
            frames(1);
            if (intro_state.scroller.live_palette[30] != last) ++rotations;
            last = intro_state.scroller.live_palette[30];
            // Rounds up frame / 4: frame 1 gives 1, frame 4 still 1, frame 5 gives 2.
            const int expected = (frame + 3) / 4;  // frames 1, 5 and 9
            EXPECT_EQ(rotations, expected) << "frame " << frame;
        }
    });
}

TEST_F(Scroller, PopWithRestoreGivesTheColoursBackAtOnce) {
    run(bytes("\xFA\x0A\x0E\x00" "A\xFB" "B"), [] {
        // The second character is due in frame 9, and the pop in front of it is read then, before
        // the rotation.
        frames(9);
        EXPECT_EQ(intro_state.scroller.range_count, empty_stack);
        for (int i = 30; i < 42; ++i) EXPECT_EQ(intro_state.scroller.live_palette[i], test_palette[i]);
    });
    for (int c = 10; c < 14; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dac_colour(c)[k], test_palette[c * 3 + k]);
}

TEST_F(Scroller, PopKeepsTheRotatedColoursAndStopsWritingThem) {
    uint8_t rotated[15];
    // Five colours, not four: eight rotations of four would bring back the starting colours, and
    // the difference checked below would vanish.
    run(bytes("\xFA\x0A\x0F\x00" "A\xFC" "B"), [&] {
        frames(8);
        std::memcpy(rotated, intro_state.scroller.live_palette + 30, 15);
        EXPECT_NE(0, std::memcmp(rotated, test_palette + 30, 15));
        frames(1);  // the pop comes before this frame's rotation
        EXPECT_EQ(intro_state.scroller.range_count, empty_stack);
        frames(5);
        EXPECT_EQ(0, std::memcmp(rotated, intro_state.scroller.live_palette + 30, 15));
    });
    for (int c = 10; c < 15; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(dac_colour(c)[k], rotated[(c - 10) * 3 + k]);
}

TEST_F(Scroller, CopyColoursChangesTheLivePaletteAndTheDacOnce) {
    run("\xFD\x14\x16\x1E" "A", [] {
        frames(1);
        // Colours 20 and 21 (0x16 is exclusive) go to 30 and 31, so six bytes move from 60 to 90.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(intro_state.scroller.live_palette[90 + i], test_palette[60 + i]);
    });
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(dac_colour(30)[k], test_palette[60 + k]);
        EXPECT_EQ(dac_colour(31)[k], test_palette[63 + k]);
    }
}

TEST_F(Scroller, CommandsTheStackOrPaletteCannotTakeAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        uint16_t range_count;
    };
    // One range more than the stack's 20 entries; the top index stays 19.
    std::string twenty_one;
    for (int i = 0; i < 21; ++i) twenty_one += bytes("\xFA\x0A\x0E\x00");
    const Case cases[] = {
        {"21st range", twenty_one + "A", 19},
        {"pop empty", "\xFB\xFC" "A", empty_stack},
        {"b equals a", bytes("\xFA\x0A\x0A\x00" "A"), empty_stack},
        {"b below a", "\xFA\x0E\x0A\x01" "A", empty_stack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.text, [&] {
            frames(1);
            EXPECT_EQ(intro_state.scroller.range_count, c.range_count);
            // The A shows in the first frame only if a refused command's operands are skipped too
            // and not read as text.
            EXPECT_EQ(strip_at(319), 'A');
        });
    }
    // Colours copied to 254 onwards would run past 255.
    run("\xFD\x0A\x0E\xFE" "A", [] {
        frames(1);
        // Four colours from 254 would end at 257. The command is refused as a whole, so 254 and
        // 255 keep their colours as well.
        for (int i = 0; i < 768; ++i) ASSERT_EQ(intro_state.scroller.live_palette[i], test_palette[i]) << i;
    });
}

}  // namespace
