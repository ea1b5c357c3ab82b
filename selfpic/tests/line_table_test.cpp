// The line tables of the modes: CGA's two interleaved halves, Hercules'
// four, the planar and 13h lines, and the banked 640-byte lines with the
// four that cross a bank boundary.
#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::SelfpicTest;

// One line of one mode and where it must start in video memory.
struct LineCase {
    uint16_t code, planes, line, offset;
    // The low byte is the bank the line starts in. The high byte is FFh if the line runs past the
    // end of that bank, and otherwise 0.
    int bank_word;  // -1: a plain mode
};

const LineCase line_cases[] = {
    {adapter_cga, 1, 0, 0, -1},           {adapter_cga, 1, 1, 0x2000, -1},
    {adapter_cga, 1, 2, 80, -1},          {adapter_cga, 1, 199, 0x2000 + 80 * 99, -1},
    {adapter_hercules, 1, 1, 0x2000, -1}, {adapter_hercules, 1, 3, 0x6000, -1},
    {adapter_hercules, 1, 4, 90, -1},     {adapter_hercules, 1, 347, 0x6000 + 90 * 86, -1},
    {adapter_ega, 4, 349, 349 * 80, -1},  {adapter_vga, 4, 479, 479 * 80, -1},
    {adapter_vga, 8, 199, 199 * 320, -1}, {adapter_tseng, 8, 101, 0xFC80, 0x0000},
    {adapter_tseng, 8, 102, 0xFF00, 0xFF00}, {adapter_tseng, 8, 103, 0x0180, 0x0001},
    {adapter_oak, 8, 203, 0xFB80, 0x0001},   {adapter_oak, 8, 204, 0xFE00, 0xFF01},
    {adapter_paradise, 8, 306, 0xFD00, 0x0002}, {adapter_paradise, 8, 307, 0xFF80, 0xFF02},
    {adapter_trident, 8, 409, 0xFE80, 0xFF03},  {adapter_ati, 8, 479, uint16_t(479 * 640), 0x0004},
};

class LineTableTest : public SelfpicTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTableTest, HoldsTheLineStart) {
    const LineCase c = GetParam();
    pc::testing::Machine m;
    m.run([&] {
        start();
        EXPECT_TRUE(set_display_mode(c.code, c.planes, false));
        // The table has two layouts: one word a line in plain modes, and in banked modes an offset
        // followed by a bank word. Reading with the wrong index would give another line's entry.
        if (c.bank_word < 0) {
            EXPECT_EQ(selfpic_state.screen.line_table[c.line], c.offset);
        } else {
            EXPECT_EQ(selfpic_state.screen.line_table[2 * c.line], c.offset);
            EXPECT_EQ(selfpic_state.screen.line_table[2 * c.line + 1], c.bank_word);
        }
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, LineTableTest, ::testing::ValuesIn(line_cases));

TEST_F(SelfpicTest, Exactly4BankedLinesCrossABankEnd) {
    pc::testing::Machine m;
    std::vector<int> crossing;
    m.run([&] {
        start();
        set_display_mode(adapter_tseng, 8, false);
        // A bank holds 102.4 lines of 640 bytes, so the four bank ends within 480 lines fall at
        // 102.4, 204.8, 307.2 and 409.6. None of them meets the start of a line, so each one cuts
        // a line.
        for (int y = 0; y < 480; ++y)
            if (selfpic_state.screen.line_table[2 * y + 1] >> 8) crossing.push_back(y);
        return 0;
    });
    EXPECT_EQ(crossing, (std::vector<int>{102, 204, 307, 409}));
}

TEST_F(SelfpicTest, ScreenDescriptionsOfTheModes) {
    struct Case {
        uint16_t code, planes, width, rows, bytes, segment;
        uint8_t bios_mode;
    };
    // Two or three planes take the same 16-colour mode as four, while eight planes on a VGA change
    // to mode 13h. The Hercules row expects 3 because its graphics mode is not a BIOS mode, and
    // the BIOS mode byte keeps its old value.
    const Case cases[] = {{adapter_cga, 1, 640, 200, 80, 0xB800, 0x06},  {adapter_ega, 2, 640, 350, 80, 0xA000, 0x10},
                          {adapter_vga, 3, 640, 480, 80, 0xA000, 0x12},  {adapter_vga, 8, 320, 200, 320, 0xA000, 0x13},
                          {adapter_hercules, 1, 720, 348, 90, 0xB000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 100 + c.planes);
        pc::testing::Machine m;
        m.run([&] {
            start();
            EXPECT_TRUE(set_display_mode(c.code, c.planes, false));
            EXPECT_EQ(selfpic_state.screen.screen_width, c.width);
            EXPECT_EQ(selfpic_state.screen.screen_rows, c.rows);
            EXPECT_EQ(selfpic_state.screen.screen_bytes_per_line, c.bytes);
            EXPECT_EQ(selfpic_state.screen.video_segment, c.segment);
            EXPECT_EQ(pc::bios_data()[pc::bda::video_mode], c.bios_mode);
            return 0;
        });
    }
}

TEST_F(SelfpicTest, UnknownCodesAndPlaneCount0AreRefused) {
    pc::testing::Machine m;
    m.run([&] {
        start();
        EXPECT_FALSE(set_display_mode(0x42, 4, false));
        EXPECT_FALSE(set_display_mode(adapter_vga, 0, false));
        EXPECT_FALSE(set_display_mode(adapter_vesa, 8, false)) << "no VBE BIOS";
        // Checked once after all three refusals: each has to come before the video mode is
        // touched, so that the caller still has text mode for its message.
        EXPECT_EQ(pc::bios_data()[pc::bda::video_mode], 3);
        return 0;
    });
}

}  // namespace
