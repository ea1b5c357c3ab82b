// The window's change detector: a still screen is never drawn again, and
// whenever it says nothing changed the picture is indeed the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "host/screen_change.h"
#include "machine/render.h"

namespace pc::host {
namespace {

// 80x25 colour text, light grey on black, blink enabled, cursor on at the
// top left (lines 14-15).
std::unique_ptr<SharedState> text_screen() {
    std::unique_ptr<SharedState> s(new SharedState{});
    // The BIOS data area describes mode 3: 80 columns, 24 as the number of the last row, so 25
    // rows, and characters 16 lines high.
    s->bda[0x49] = 3;
    s->bda[0x4A] = 80;
    s->bda[0x84] = 24;
    s->bda[0x85] = 16;
    for (int i = 0; i < 16; ++i) s->vga.attr[i] = uint8_t(i);
    s->vga.attr[0x10] = 0x08;
    s->vga.crtc[0x0A] = 14;
    s->vga.crtc[0x0B] = 15;
    s->vga.crtc[0x18] = 0xFF;  // line compare past the screen
    s->vga.crtc[0x07] = 0x10;
    s->vga.crtc[0x09] = 0x40;
    s->dac.pel_mask = 0xFF;
    for (int i = 0; i < 16; ++i) s->dac.rgb[i][0] = s->dac.rgb[i][1] = s->dac.rgb[i][2] = uint8_t(i * 4);
    // A glyph has 32 bytes, of which the first 16 hold dots here. Even the space has them, so a
    // case that needs an empty glyph must clear it.
    for (int i = 0; i < 256 * 32; ++i) s->font[i] = uint8_t(i % 32 < 16 ? 0x3C : 0);
    for (size_t i = 0; i < text_size; i += 2) s->colour_text[i] = 'A', s->colour_text[i + 1] = 0x07;
    return s;
}

constexpr uint64_t step_ns = 7'000'000;  // finer than a frame, over a second of machine time
constexpr int steps = 150;

// Runs the detector over a second of machine time; counts the changes it
// reports after the first frame, and checks that the picture is the same
// whenever it reports none.
int blink_changes(const SharedState& s) {
    // Nothing has been seen yet, so the first call must report a change; it also leaves the inputs
    // in last for the next comparison.
    std::unique_ptr<ScreenInputs> last(new ScreenInputs{});
    Frame drawn, now;
    EXPECT_TRUE(screen_changed(s, 0, *last));
    render_screen(s, 0, drawn);
    int changes = 0;
    for (int i = 1; i < steps; ++i) {
        const uint64_t t = uint64_t(i) * step_ns;
        render_screen(s, t, now);
        if (screen_changed(s, t, *last)) {
            ++changes;
            // drawn moves on only at a reported change. A later picture is thus compared with the
            // last one reported, and a missed change can't hide by becoming the new reference.
            drawn = now;
        } else if (now.rgb != drawn.rgb) {
            ADD_FAILURE() << "picture changed unseen at " << t << " ns";
            return changes;
        }
    }
    return changes;
}

TEST(ScreenChange, BlinkPhaseCountsOnlyWhileSomethingOnScreenBlinks) {
    // Cases about a blinking cell set bit 5 of register 0x0A, which turns the cursor off, or its
    // own blinking would count. Cursor addresses count cells: 0x07CF is 1999, the last of 80 x 25,
    // and 0x07D0 is 2000, the first past it. Text offsets count bytes, so 2001 is the attribute of
    // cell 1000 and 4001 that of cell 2000, which a start address of 80 brings onto the bottom
    // row.
    const struct {
        const char* what;
        std::function<void(SharedState&)> setup;
        bool blinks;
    } cases[] = {
        {"cursor on screen", [](SharedState&) {}, true},
        {"cursor off", [](SharedState& s) { s.vga.crtc[0x0A] = 0x20 | 14; }, false},
        {"cursor start below its end", [](SharedState& s) { s.vga.crtc[0x0A] = 15, s.vga.crtc[0x0B] = 3; }, false},
        {"cursor past the last row", [](SharedState& s) { s.vga.crtc[0x0E] = 0x07, s.vga.crtc[0x0F] = 0xD0; }, false},
        {"cursor below the character height", [](SharedState& s) { s.vga.crtc[0x0A] = 16, s.vga.crtc[0x0B] = 17; },
         false},
        {"cursor on the last cell", [](SharedState& s) { s.vga.crtc[0x0E] = 0x07, s.vga.crtc[0x0F] = 0xCF; }, true},
        {"cursor in a black on black cell", [](SharedState& s) { s.colour_text[1] = 0x00; }, false},
        {"blinking cell", [](SharedState& s) { s.vga.crtc[0x0A] = 0x20, s.colour_text[2001] = 0x87; }, true},
        {"blinking cell with blink off (bright background)",
         [](SharedState& s) { s.vga.crtc[0x0A] = 0x20, s.vga.attr[0x10] = 0, s.colour_text[2001] = 0x87; }, false},
        {"blinking space",
         [](SharedState& s) {
             s.vga.crtc[0x0A] = 0x20, s.colour_text[2000] = ' ', s.colour_text[2001] = 0x87;
             for (int l = 0; l < 32; ++l) s.font[' ' * 32 + l] = 0;
         },
         false},
        {"blinking cell in its background colour",
         [](SharedState& s) { s.vga.crtc[0x0A] = 0x20, s.colour_text[2001] = 0x80 | 0x10 | 0x01; }, false},
        {"blinking cell past the screen", [](SharedState& s) { s.vga.crtc[0x0A] = 0x20, s.colour_text[4001] = 0x87; },
         false},
        {"blinking cell scrolled onto the screen",
         [](SharedState& s) { s.vga.crtc[0x0A] = 0x20, s.colour_text[4001] = 0x87, s.vga.crtc[0x0D] = 80; }, true},
        {"blinking cell shown below a split screen",
         [](SharedState& s) {
             s.vga.crtc[0x0A] = 0x20, s.colour_text[1] = 0x87, s.vga.crtc[0x0D] = 160;
             s.vga.crtc[0x18] = 200, s.vga.crtc[0x07] = 0, s.vga.crtc[0x09] = 0;
         },
         true},
        {"graphics mode", [](SharedState& s) { s.bda[0x49] = 0x13, s.colour_text[1] = 0x87; }, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<SharedState> s = text_screen();
        c.setup(*s);
        const int changes = blink_changes(*s);
        if (c.blinks)
            EXPECT_GE(changes, 3) << c.what;
        else
            EXPECT_EQ(changes, 0) << c.what;
    }
}

TEST(ScreenChange, EveryInputOfThePictureIsSeen) {
    // Offsets at the far ends, such as 3998 for the character of cell 1999 or the last byte of
    // video memory, catch a comparison that stops short. 0x12345 is 74565, beyond the first 65536
    // bytes.
    const struct {
        const char* what;
        uint8_t mode;
        std::function<void(SharedState&)> change;
    } cases[] = {
        {"a character", 3, [](SharedState& s) { s.colour_text[3998] = 'B'; }},
        {"an attribute", 3, [](SharedState& s) { s.colour_text[1] = 0x1F; }},
        {"the font", 3, [](SharedState& s) { s.font['A' * 32 + 3] ^= 0xFF; }},
        {"the palette", 3, [](SharedState& s) { s.dac.rgb[7][1] = 63; }},
        {"the PEL mask", 3, [](SharedState& s) { s.dac.pel_mask = 0x0F; }},
        {"a register", 3, [](SharedState& s) { s.vga.crtc[0x0D] = 80; }},
        {"the mode", 3, [](SharedState& s) { s.bda[0x49] = 0x13; }},
        {"video memory", 0x13, [](SharedState& s) { s.vram[vram_size - 1] = 1; }},
        {"the character height", 3, [](SharedState& s) { s.bda[0x85] = 8; }},
        {"super VGA memory in a banked mode", 0x2E, [](SharedState& s) { s.svga[svga_size - 1] = 1; }},
        {"a banked pixel past the first 64 KB", 0x2E, [](SharedState& s) { s.svga[0x12345] = 9; }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<SharedState> s = text_screen();
        s->bda[0x49] = c.mode;
        s->display.banked = c.mode == 0x2E;  // a super VGA's 640 x 480 x 256
        // With the cursor off no blink phase enters, so the later report can come only from the
        // change made below.
        s->vga.crtc[0x0A] = 0x20;
        std::unique_ptr<ScreenInputs> last(new ScreenInputs{});
        EXPECT_TRUE(screen_changed(*s, 0, *last)) << c.what;
        EXPECT_FALSE(screen_changed(*s, step_ns, *last)) << c.what;
        c.change(*s);
        // One report, then none: the detector must take over the new input as well as notice it.
        EXPECT_TRUE(screen_changed(*s, 2 * step_ns, *last)) << c.what;
        EXPECT_FALSE(screen_changed(*s, 3 * step_ns, *last)) << c.what;
    }
}

}  // namespace
}  // namespace pc::host
