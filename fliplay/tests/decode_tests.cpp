// decode_frame on crafted frames: every chunk type, the corner cases of the
// format, and damaged data that must not lead outside the frame or screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "fliplay/fli_decode.h"
#include "fliplay/tests/fli_bytes.h"
#include "machine/testing.h"

namespace {

using namespace fli_test;

// The line-change, byte-run and black cases draw colours such as 0, 4 and 42 but not this value,
// so an untouched pixel cannot pass for a drawn one.
constexpr uint8_t before = 0x5A;  // what the screen holds before a frame

struct Outcome {
    bool decoded;
    Bytes screen;         // the 64000 bytes of the screen
    Bytes beyond;         // video memory just past the screen
    uint8_t dac[256][3];  // the VGA's colour table
};

// Runs one frame through the decoder on a fresh machine, so no case sees what another left behind.
// If the buffer cannot be allocated, `decoded` stays false and `beyond` stays empty. The damaged
// cases expect false too, so it is their comparison of `beyond` with 4096 bytes that then fails.
Outcome decode(const Bytes& frame) {
    pc::testing::Machine m;
    Outcome out{};
    m.run([&] {
        fli::set_video_mode(0x13);
        uint8_t* screen = pc::video_memory();
        // The fill goes 4096 bytes past the visible 64000, so that a write beyond the screen shows
        // up as a changed byte in `beyond`.
        std::memset(screen, before, 64000 + 4096);
        // All 256 colours start as 1, 2, 3, which lets a case tell an entry that was skipped from
        // one that was set.
        for (int i = 0; i < 256; ++i) fli::set_colour(uint8_t(i), 1, 2, 3);
        uint16_t segment;
        if (!fli::allocate_paragraphs(fli::frame_buffer_paragraphs, segment)) return 1;
        fli::FrameBuffer buffer{{segment, 0}, pc::far_pointer(segment, 0)};
        // Bytes after the frame are 0xEE and can be read without a fault, so a decoder that
        // ignores the frame's size field finds data there instead of crashing.
        std::memset(buffer.bytes, 0xEE, fli::frame_buffer_size);
        std::memcpy(buffer.bytes, frame.data(), frame.size() < 65058 ? frame.size() : 65058);
        out.decoded = fli::decode_frame(fli::vga_screen, buffer, true);
        out.screen.assign(screen, screen + 64000);
        out.beyond.assign(screen + 64000, screen + 64000 + 4096);
        return 0;
    });
    std::memcpy(out.dac, m.state().dac.rgb, sizeof out.dac);
    return out;
}

// The range is counted from the row's first byte and may run on into the next row, but must end
// within the 64000 bytes. Row 5 from column 9 starts at 5 * 320 + 9 = 1609.
Bytes row_bytes(const Outcome& o, int row, int from, int count) {
    return Bytes(o.screen.begin() + row * 320 + from, o.screen.begin() + row * 320 + from + count);
}

Bytes rgb(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b}; }

// Neighbouring pixels differ by 7 and each row is shifted by 2240 mod 256 = 192 against the one
// above, so a picture that lands one pixel or one row off does not compare equal. The pattern
// repeats after 256 pixels.
Bytes full_picture(uint8_t seed) {
    Bytes p(64000);
    for (int i = 0; i < 64000; ++i) p[i] = uint8_t(i * 7 + seed);
    return p;
}

struct Case {
    const char* name;
    Bytes frame;
    std::function<void(const Outcome&)> check;
};

// The packet count is written as given and not checked against `data`, which lets a damaged case
// announce 2 packets and supply one.
Bytes colours(unsigned packets, const Bytes& data) {
    Bytes b;
    put16(b, packets);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Masking with 63 keeps each part within the 6 bits of a VGA colour. With base 5, entry 0 is 5, 0,
// 63 and entry 255 is 260 & 63 = 4, then 63, 0.
Bytes many_colours(int count, uint8_t base) {
    Bytes b;
    for (int i = 0; i < count; ++i) b.insert(b.end(), {uint8_t((base + i) & 63), uint8_t(i & 63), uint8_t(63 - (i & 63))});
    return b;
}

// A brun picture: every row one run of `colour`, 320 wide in three packets.
Bytes brun_rows(uint8_t colour) {
    Bytes b;
    // 127 + 127 + 66 = 320, because a positive size byte goes no higher than 127.
    for (int y = 0; y < 200; ++y) b.insert(b.end(), {3, 127, colour, 127, colour, 66, colour});
    return b;
}

std::vector<Case> good_cases() {
    Bytes copy = full_picture(3);
    // A copy chunk that says it is 106 bytes long, followed by an unknown
    // chunk: the picture is the 64000 bytes from the copy chunk's data on.
    Bytes short_copy = frame({chunk(16, Bytes(copy.begin(), copy.begin() + 100)),
                              chunk(99, Bytes(copy.begin() + 106, copy.end()))});
    return {
        {"a frame with no chunks changes nothing", frame({}),
         [](const Outcome& o) { EXPECT_TRUE(o.screen == Bytes(64000, before)); }},
        {"colour packet count 0 sets 256 colours",
         frame({chunk(11, colours(1, cat({{0, 0}, many_colours(256, 5)})))}),
         [](const Outcome& o) {
             // The packet is skip 0, count 0, so reaching entry 255 proves that a count of 0
             // stands for 256.
             EXPECT_EQ(rgb(o.dac[0][0], o.dac[0][1], o.dac[0][2]), rgb(5, 0, 63));
             EXPECT_EQ(rgb(o.dac[255][0], o.dac[255][1], o.dac[255][2]), rgb((5 + 255) & 63, 63, 0));
             EXPECT_TRUE(o.screen == Bytes(64000, before));
         }},
        {"colour skips add to the index, packet after packet",
         frame({chunk(11, colours(2, cat({{10, 2}, many_colours(2, 40), {3, 1}, rgb(7, 8, 9)})))}),
         [](const Outcome& o) {
             EXPECT_EQ(rgb(o.dac[9][0], o.dac[9][1], o.dac[9][2]), rgb(1, 2, 3));
             EXPECT_EQ(rgb(o.dac[10][0], o.dac[10][1], o.dac[10][2]), rgb(40, 0, 63));
             EXPECT_EQ(rgb(o.dac[11][0], o.dac[11][1], o.dac[11][2]), rgb(41, 1, 62));
             // The first packet skips 10 and sets 10 and 11, leaving the index at 12. The second
             // skips 3 more, so its one colour lands on 15 and entry 14 keeps its old value.
             EXPECT_EQ(rgb(o.dac[15][0], o.dac[15][1], o.dac[15][2]), rgb(7, 8, 9));
             EXPECT_EQ(rgb(o.dac[14][0], o.dac[14][1], o.dac[14][2]), rgb(1, 2, 3));
         }},
        {"line changes: skip rows, copy and run sizes, a row of 0 packets",
         // rows 5..7: row 5 moves 10 and copies 3, then moves 2 and repeats 9 four times;
         // row 6 has no packets; row 7 moves 255 and repeats 1 once.
         frame({chunk(12, lc(5, 3, {2, 10, 3, 1, 2, 3, 2, uint8_t(-4), 9, 0, 1, 255, uint8_t(-1), 1}))}),
         [](const Outcome& o) {
             EXPECT_EQ(row_bytes(o, 5, 9, 11), Bytes({before, 1, 2, 3, before, before, 9, 9, 9, 9, before}));
             EXPECT_EQ(row_bytes(o, 6, 0, 320), Bytes(320, before));
             EXPECT_EQ(row_bytes(o, 7, 254, 3), Bytes({before, 1, before}));
             EXPECT_EQ(row_bytes(o, 4, 0, 320), Bytes(320, before));
             EXPECT_EQ(row_bytes(o, 8, 0, 320), Bytes(320, before));
         }},
        {"line changes: a packet may run on into the next row",
         frame({chunk(12, lc(0, 1, {2, 250, uint8_t(-60), 4, 0, uint8_t(-20), 4}))}),
         [](const Outcome& o) {
             // The run of 60 from column 250 ends at 309. The run of 20 then starts at 310, fills
             // the last 10 columns of row 0 and goes on into the first 10 of row 1.
             EXPECT_EQ(row_bytes(o, 0, 249, 71), cat({{before}, Bytes(70, 4)}));
             EXPECT_EQ(row_bytes(o, 1, 0, 11), cat({Bytes(10, 4), {before}}));
         }},
        {"byte run: positive sizes repeat, negative sizes copy",
         frame({chunk(15, cat({{3, 4, 7, uint8_t(-3), 1, 2, 3, 0, 8}, Bytes(199, 0)}))}),
         [](const Outcome& o) {
             // The last packet, size 0 with value 8, draws nothing but still takes its value byte.
             // Were that byte left unread, 8 would be taken as the next row's packet count.
             EXPECT_EQ(row_bytes(o, 0, 0, 8), Bytes({7, 7, 7, 7, 1, 2, 3, before}));
             EXPECT_EQ(row_bytes(o, 1, 0, 320), Bytes(320, before));
         }},
        {"byte run: the packet count, not the width, ends a row",
         frame({chunk(15, brun_rows(6))}),
         [](const Outcome& o) { EXPECT_TRUE(o.screen == Bytes(64000, 6)); }},
        {"black sets the whole screen to colour 0 and leaves the colours",
         frame({chunk(13, {})}),
         [](const Outcome& o) {
             EXPECT_TRUE(o.screen == Bytes(64000, 0));
             EXPECT_EQ(rgb(o.dac[0][0], o.dac[0][1], o.dac[0][2]), rgb(1, 2, 3));
         }},
        {"copy takes 64000 bytes whatever its size says", short_copy,
         [short_copy](const Outcome& o) {
             // Data starts at 22, after the 16-byte frame header and the 6-byte chunk header. The
             // expected picture therefore includes the unknown chunk's own header as pixels 100 to
             // 105. The vector is captured by value because the check runs after good_cases has
             // returned.
             EXPECT_TRUE(o.screen == Bytes(short_copy.begin() + 22, short_copy.begin() + 22 + 64000));
         }},
        {"copy of a whole picture", frame({chunk(16, copy)}),
         [copy](const Outcome& o) { EXPECT_TRUE(o.screen == copy); }},
        {"unknown chunk types are stepped over by their size",
         frame({chunk(4, Bytes(20, 13)), chunk(7, Bytes(5, 0)), chunk(14, {1, 2}), chunk(18, Bytes(300, 15)),
                chunk(0x1234, {}), chunk(12, lc(0, 1, {1, 0, 1, 42}))}),
         [](const Outcome& o) {
             // Pixel 42 comes from the last chunk, so it appears only if each earlier size was
             // followed exactly. The type 7 chunk is 11 bytes long, which also shows that sizes
             // are not rounded up to even.
             EXPECT_EQ(row_bytes(o, 0, 0, 2), Bytes({42, before}));
             EXPECT_EQ(o.screen[320], before);
         }},
        {"only the low 16 bits of a chunk size step to the next chunk",
         frame({chunk(4, Bytes(10, 0), 0x10000 + 16), chunk(13, {})}),
         [](const Outcome& o) { EXPECT_TRUE(o.screen == Bytes(64000, 0)); }},
        {"chunks apply in order",
         frame({chunk(13, {}), chunk(12, lc(199, 1, {1, 63, uint8_t(-2), 8}))}),
         [](const Outcome& o) {
             // The run covers columns 63 and 64 over black. In the other order the black chunk
             // would have wiped it out.
             EXPECT_EQ(row_bytes(o, 199, 62, 4), Bytes({0, 8, 8, 0}));
             EXPECT_EQ(o.screen[0], 0);
         }},
    };
}

TEST(DecodeFrame, CraftedFrames) {
    for (const Case& c : good_cases()) {
        SCOPED_TRACE(c.name);
        Outcome o = decode(c.frame);
        EXPECT_TRUE(o.decoded);
        // Checked for good frames too, since a correct picture alone would not reveal extra bytes
        // written after it.
        EXPECT_TRUE(o.beyond == Bytes(4096, before));
        c.check(o);
    }
}

TEST(DecodeFrame, DamagedFramesStopWithinTheFrameAndTheScreen) {
    Bytes last_row_too_long;  // brun whose last row runs past the screen's end
    for (int y = 0; y < 199; ++y) last_row_too_long.insert(last_row_too_long.end(), {1, 1, 0});
    // Four runs of 127 make 508 pixels in row 199, which is 188 more than the screen has left.
    last_row_too_long.insert(last_row_too_long.end(), {4, 127, 9, 127, 9, 127, 9, 127, 9});
    // Each entry breaks one rule of an otherwise well-formed frame, through the optional count and
    // size arguments or through data that is too short. Size 15 is one less than the frame header,
    // and a colour packet announcing 3 colours needs 9 bytes but has 6. On row 199, a skip of 255
    // and a run of 100 reach column 355, 35 past the end.
    const struct {
        const char* name;
        Bytes frame;
    } damaged[] = {
        {"frame size below its header", frame({}, 0, 15)},
        {"chunk header past the frame", frame({chunk(13, {})}, 2)},
        {"chunk size past the frame", frame({chunk(4, Bytes(10, 0), 100)})},
        {"chunk size below its own header", frame({chunk(4, {}, 3)})},
        {"colour packets past the chunk", frame({chunk(11, colours(1, cat({{0, 3}, many_colours(2, 0)})))})},
        {"colour packet count past the chunk", frame({chunk(11, colours(2, cat({{0, 1}, rgb(1, 1, 1)})))})},
        {"line changes with no rows", frame({chunk(12, lc(0, 0, {}))})},
        {"line change copy past the chunk", frame({chunk(12, lc(0, 1, {1, 0, 5, 1, 2}))})},
        {"line change rows past the chunk", frame({chunk(12, lc(0, 3, {0, 0}))})},
        {"line change past the screen", frame({chunk(12, lc(199, 2, {0, 1, 0, uint8_t(-2), 7}))})},
        {"line change skipped past the screen", frame({chunk(12, lc(400, 1, {1, 0, 1, 7}))})},
        {"line change run past the screen's end", frame({chunk(12, lc(199, 1, {2, 255, uint8_t(-100), 7, 0, 1, 7}))})},
        {"byte run rows past the chunk", frame({chunk(15, {1, 2, 7})})},
        {"byte run copy past the chunk", frame({chunk(15, {1, uint8_t(-5), 1, 2})})},
        {"byte run past the screen", frame({chunk(15, last_row_too_long)})},
        {"copy with fewer than 64000 bytes left in the frame", frame({chunk(16, Bytes(1000, 1))})},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        Outcome o = decode(d.frame);
        // Only the refusal and the bytes past the screen are checked. What was drawn on the screen
        // before the decoder stopped is left open.
        EXPECT_FALSE(o.decoded);
        EXPECT_TRUE(o.beyond == Bytes(4096, before));
    }
}

}  // namespace
