// The display kinds as programs probe them: the VGA BIOS's state call,
// memory at A000h, the mode the machine starts in, the ROM signatures, the
// BIOS modes each knows, the chips' identifying registers, the monochrome
// status port in machine time, the VESA BIOS's blocks, the bank window,
// and what each monitor shows of its text screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/pc.h"
#include "machine/render.h"
#include "machine/testing.h"

namespace {

using pc::testing::Machine;

pc::testing::Options on(const char* display) {
    pc::testing::Options o;
    o.display = display;
    return o;
}

bool rom_says(uint16_t offset, const char* text) {
    return std::memcmp(pc::far_pointer(0xC000, offset), text, std::strlen(text)) == 0;
}

TEST(Display, EachKindAnswersTheProbesAsItsHardwareDid) {
    struct Case {
        const char* display;
        bool state_call;    // 1B00h answers
        bool memory;        // at A000h
        uint8_t start_mode;
        const char* rom;    // signature and its offset at C000h
        uint16_t rom_offset;
        bool vesa;
    };
    const Case cases[] = {
        {"vga", true, true, 3, "", 0, false},           {"ega", false, true, 3, "", 0, false},
        {"cga", false, false, 3, "", 0, false},         {"hercules", false, false, 7, "", 0, false},
        {"mda", false, false, 7, "", 0, false},         {"paradise", true, true, 3, "VGA=", 0x7D, false},
        {"ati", true, true, 3, "761295520", 0x31, false}, {"trident", true, true, 3, "", 0, false},
        {"tseng", true, true, 3, "", 0, false},          {"oak", true, true, 3, "", 0, false},
        {"vesa", true, true, 3, "", 0, true},            {"ati+vesa", true, true, 3, "761295520", 0x31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        Machine m(on(c.display));
        m.run([&] {
            pc::Registers r, out;
            r.ax = 0x1B00;
            r.es = 0x2000;
            pc::call_interrupt(0x10, r, out);
            EXPECT_EQ(pc::low(out.ax) == 0x1B, c.state_call);
            pc::bus_write(0xA000, 10, 0x5A);
            EXPECT_EQ(pc::bus_read(0xA000, 10) == 0x5A, c.memory);
            EXPECT_EQ(pc::video_get_mode(), c.start_mode);
            if (*c.rom) {
                EXPECT_TRUE(rom_says(c.rom_offset, c.rom));
            }
            EXPECT_FALSE(rom_says(0x7D, "VGA=") && std::string(c.display) != "paradise");
            r.ax = 0x4F00;
            r.di = 0;
            pc::call_interrupt(0x10, r, out);
            EXPECT_EQ(out.ax == 0x004F, c.vesa);
            return 0;
        });
    }
}

// A mode the adapter's BIOS does not know changes nothing.
TEST(Display, EachBiosKnowsItsOwnModes) {
    struct Case {
        const char* display;
        uint8_t mode;
        bool known;
    };
    const Case cases[] = {
        {"cga", 0x06, true},  {"cga", 0x04, true},      {"cga", 0x07, false},   {"cga", 0x10, false},
        {"cga", 0x13, false}, {"ega", 0x10, true},      {"ega", 0x0D, true},    {"ega", 0x12, false},
        {"ega", 0x13, false}, {"mda", 0x07, true},      {"mda", 0x03, false},   {"hercules", 0x06, false},
        {"vga", 0x13, true},  {"vga", 0x2E, false},     {"tseng", 0x2E, true},  {"et3000", 0x2E, true},
        {"oak", 0x53, true},  {"trident", 0x5D, true},  {"trident8800", 0x5D, false}, {"paradise", 0x5F, true},
        {"ati", 0x62, true},  {"ati", 0x5F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " mode " + std::to_string(c.mode));
        Machine m(on(c.display));
        m.run([&] {
            const uint8_t before = pc::video_get_mode();
            pc::far_pointer(0xB800, 0)[0] = 'Q';
            pc::far_pointer(0xB000, 0)[0] = 'Q';
            pc::video_set_mode(c.mode);
            EXPECT_EQ(pc::video_get_mode(), c.known ? c.mode : before);
            if (!c.known) {
                EXPECT_EQ(pc::far_pointer(before == 7 ? 0xB000 : 0xB800, 0)[0], 'Q');
            }
            return 0;
        });
    }
}

uint8_t indexed_read(uint16_t port, uint8_t index) {
    pc::outb(port, index);
    return pc::inb(uint16_t(port + 1));
}

TEST(Display, TheChipsIdentifyThemselves) {
    struct Case {
        const char* display;
        uint8_t trident_version;  // sequencer 0Bh
        uint8_t oak_index;        // 3DEh after 1Ah written
        bool attribute_16h;       // keeps what is written
        int crtc_33h;             // keeps what is written; -1: not asked (the VGA's index aliases 13h)
    };
    const Case cases[] = {
        {"vga", 0x00, 0xFF, false, -1},         {"trident", 0x04, 0xFF, false, -1},
        {"trident8800", 0x02, 0xFF, false, -1}, {"oak", 0x00, 0x5A, false, -1},
        {"tseng", 0x00, 0xFF, true, 1},         {"et3000", 0x00, 0xFF, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        Machine m(on(c.display));
        m.run([&] {
            EXPECT_EQ(indexed_read(0x3C4, 0x0B), c.trident_version);
            pc::outb(0x3DE, 0x1A);
            EXPECT_EQ(pc::inb(0x3DE), c.oak_index);
            pc::inb(0x3DA);
            pc::outb(0x3C0, 0x36);
            pc::outb(0x3C0, 0x5C);
            pc::inb(0x3DA);
            pc::outb(0x3C0, 0x36);
            EXPECT_EQ(pc::inb(0x3C1) == 0x5C, c.attribute_16h);
            if (c.crtc_33h >= 0) {
                pc::outb(0x3D4, 0x33);
                pc::outb(0x3D5, 0x0A);
                EXPECT_EQ(pc::inb(0x3D5) == 0x0A, c.crtc_33h == 1);
            }
            return 0;
        });
    }
}

// Bit 7 of 3BAh on a Hercules card is low through each vertical sync, 16
// lines of its 370-line frame; an MDA's never moves.
TEST(Display, TheHerculesStatusBitFollowsItsVerticalSyncInMachineTime) {
    for (const char* display : {"hercules", "mda"}) {
        SCOPED_TRACE(display);
        Machine m(on(display));
        m.run([&] {
            int high = 0, low = 0, changes = 0;
            bool last = pc::inb(0x3BA) & 0x80;
            const uint64_t end = pc::machine_time_ns() + 100'000'000;  // five frames
            while (pc::machine_time_ns() < end) {
                const bool now = pc::inb(0x3BA) & 0x80;
                (now ? high : low)++;
                changes += now != last;
                last = now;
            }
            if (display[0] == 'h') {
                EXPECT_GE(changes, 8);
                EXPECT_NEAR(double(low) / (low + high), 16.0 / 370, 0.01);
            } else {
                EXPECT_EQ(high, 0);
            }
            return 0;
        });
    }
}

uint16_t word_at(const uint8_t* p, int offset) { return uint16_t(p[offset] | p[offset + 1] << 8); }

// A VESA BIOS call (int 10h) with ES:DI at 2000:0000, where the blocks it
// fills are read back; returns the registers it answers with.
pc::Registers vesa_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Registers r, out;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    r.es = 0x2000;
    pc::call_interrupt(0x10, r, out);
    return out;
}

const uint8_t* vesa_block() { return pc::far_pointer(0x2000, 0); }

// The mode list that the information block (4F00h) points to.
const uint8_t* vesa_mode_list() {
    return pc::far_pointer(word_at(vesa_block(), 0x10), word_at(vesa_block(), 0x0E));
}

TEST(Display, TheVesaBiosDescribesItsModesAsTheStandardLaysThemOut) {
    pc::testing::Options o = on("tseng+vesa");
    o.vbe_granularity_kb = 4;
    o.vbe_pitch = 1024;
    o.vbe_modes = "101,105";
    Machine m(o);
    m.run([] {
        EXPECT_EQ(vesa_call(0x4F00).ax, 0x004F);
        const uint8_t* info = vesa_block();
        EXPECT_EQ(std::memcmp(info, "VESA", 4), 0);
        EXPECT_EQ(word_at(info, 4), 0x0102);
        EXPECT_EQ(word_at(info, 0x12), 16);  // 1 MB
        const uint8_t* list = vesa_mode_list();
        EXPECT_EQ(word_at(list, 0), 0x101);
        EXPECT_EQ(word_at(list, 2), 0x105);
        EXPECT_EQ(word_at(list, 4), 0xFFFF);

        EXPECT_EQ(vesa_call(0x4F01, 0, 0x101).ax, 0x004F);
        EXPECT_EQ(word_at(info, 0x04), 4);       // WinGranularity
        EXPECT_EQ(word_at(info, 0x06), 64);      // WinSize
        EXPECT_EQ(word_at(info, 0x08), 0xA000);  // WinASegment
        EXPECT_NE(word_at(info, 0x0E), 0);       // WinFuncPtr segment
        EXPECT_EQ(word_at(info, 0x10), 1024);    // BytesPerScanLine
        EXPECT_EQ(word_at(info, 0x12), 640);
        EXPECT_EQ(word_at(info, 0x14), 480);
        EXPECT_EQ(info[0x19], 8);
        EXPECT_NE(vesa_call(0x4F01, 0, 0x100).ax, 0x004F);  // not offered
        // 768 lines of 1024 bytes fit in the 1 MB.
        EXPECT_EQ(vesa_call(0x4F01, 0, 0x105).ax, 0x004F);
        EXPECT_EQ(word_at(info, 0x10), 1024);

        // The window at granule 20 (80 KB) through the window function, then
        // through 4F05h; a write at A000:FFFFh and the next granule meet.
        EXPECT_EQ(vesa_call(0x4F02, 0x101).ax, 0x004F);
        const uint32_t function = uint32_t(word_at(info, 0x0E)) << 16 | word_at(info, 0x0C);
        pc::Registers r, out;
        r.ax = 0x4F05;
        r.bx = 0;
        r.dx = 20;
        pc::far_call(function, r, out);
        *pc::far_pointer(0xA000, 0xFFFF) = 0x77;
        vesa_call(0x4F05, 0, 0, 20 + 16);
        EXPECT_EQ(pc::far_pointer(0xA000, 0)[-1], 0x77) << "the byte before the window is the one written last";
        EXPECT_EQ(vesa_call(0x4F05, 0x0100).dx, 36);  // get window A
        return 0;
    });
}

// Lines are at least as long as the mode is wide, and a mode whose lines do
// not fit in the memory is not offered.
TEST(Display, TheVesaModesFitTheirLinesInTheMemory) {
    pc::testing::Options o = on("vesa");
    o.vbe_pitch = 2048;
    o.vbe_modes = "101,103,105";
    Machine m(o);
    m.run([] {
        vesa_call(0x4F00);
        const uint8_t* list = vesa_mode_list();
        EXPECT_EQ(word_at(list, 0), 0x101);
        EXPECT_EQ(word_at(list, 2), 0xFFFF) << "800 x 600 and 1024 x 768 lines of 2048 bytes need more than 1 MB";
        EXPECT_NE(vesa_call(0x4F02, 0x105).ax, 0x004F);
        return 0;
    });
    Machine narrow(on("vesa"));
    narrow.run([] {
        EXPECT_EQ(vesa_call(0x4F01, 0, 0x103).ax, 0x004F);
        EXPECT_EQ(word_at(vesa_block(), 0x10), 800) << "a 640-byte pitch cannot hold 800 pixels";
        return 0;
    });
}

// The bank registers of each chip move the window in 64 KB steps over one
// 1 MB memory, which the monitor shows 640 bytes a line.
TEST(Display, EachChipsBankRegisterMovesTheWindow) {
    struct Case {
        const char* display;
        uint8_t mode;
        void (*select)(uint8_t bank);
    };
    const Case cases[] = {
        {"tseng", 0x2E, [](uint8_t b) { pc::outb(0x3CD, uint8_t(b << 4 | b)); }},
        {"et3000", 0x2E, [](uint8_t b) { pc::outb(0x3CD, uint8_t(b << 3 | b)); }},
        {"oak", 0x53, [](uint8_t b) { pc::outb(0x3DE, 0x11), pc::outb(0x3DF, uint8_t(b << 4 | b)); }},
        {"trident", 0x5D, [](uint8_t b) { pc::outb(0x3C4, 0x0E), pc::outb(0x3C5, uint8_t(b ^ 2)); }},
        {"paradise", 0x5F, [](uint8_t b) { pc::outw(0x3CE, 0x050F), pc::outw(0x3CE, uint16_t(b << 12 | 0x09)); }},
        {"ati", 0x62, [](uint8_t b) { pc::outb(0x1CE, 0xB2), pc::outb(0x1CF, uint8_t(b << 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        Machine m(on(c.display));
        m.run([&] {
            pc::video_set_mode(c.mode);
            EXPECT_EQ(pc::video_get_mode(), c.mode);
            // Line 102 starts at 65280 and ends in bank 1.
            c.select(0);
            for (int x = 0; x < 256; ++x) pc::far_pointer(0xA000, uint16_t(65280 + x))[0] = uint8_t(x + 1);
            c.select(1);
            for (int x = 256; x < 640; ++x) pc::far_pointer(0xA000, uint16_t(x - 256))[0] = uint8_t(x + 1);
            return 0;
        });
        const auto screen = m.screen();
        ASSERT_EQ(screen.width, 640);
        ASSERT_EQ(screen.height, 480);
        const auto& dac = m.state().dac.rgb;
        int wrong = 0;
        for (int x = 0; x < 640; ++x)
            wrong += screen.rgb[(size_t(102) * 640 + x) * 3] != pc::dac_to_8bit(dac[uint8_t(x + 1)][0]);
        EXPECT_EQ(wrong, 0);
    }
}

// Each monitor's text screen at the mode's own resolution.
TEST(Display, EachMonitorShowsTextInItsOwnCells) {
    struct Case {
        const char* display;
        int width, height;
    };
    const Case cases[] = {
        {"vga", 720, 400}, {"ega", 640, 350}, {"cga", 640, 200}, {"mda", 720, 350}, {"hercules", 720, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        Machine m(on(c.display));
        m.run([] {
            uint8_t* text = pc::far_pointer(pc::video_get_mode() == 7 ? 0xB000 : 0xB800, 0);
            text[0] = 0xDB;  // a full block, bright white on black
            text[1] = 0x0F;
            return 0;
        });
        const auto screen = m.screen();
        EXPECT_EQ(screen.width, c.width);
        EXPECT_EQ(screen.height, c.height);
        const int cell_height = c.height / 25;
        // The block fills its cell's eight dots and lines; the cell to its right is dark.
        const uint8_t* first = &screen.rgb[0];
        const uint8_t* last_line = &screen.rgb[(size_t(cell_height - 1) * screen.width + 7) * 3];
        EXPECT_GT(first[1], 0x80);
        EXPECT_GT(last_line[1], 0x80);
        EXPECT_EQ(screen.rgb[(size_t(c.width / 80) + 1) * 3 + 1], 0);
    }
}

// CGA colours are the 16 RGBI ones, brown among them.
TEST(Display, CgaTextShowsSixteenRgbiColours) {
    Machine m(on("cga"));
    m.run([] {
        uint8_t* text = pc::far_pointer(0xB800, 0);
        for (int i = 0; i < 16; ++i) text[2 * i] = 0xDB, text[2 * i + 1] = uint8_t(i);
        return 0;
    });
    const auto screen = m.screen();
    const uint8_t want[16][3] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                 {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                 {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                 {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        const uint8_t* p = &screen.rgb[size_t(i * 8 + 3) * 3];
        EXPECT_EQ(p[0], want[i][0]) << i;
        EXPECT_EQ(p[1], want[i][1]) << i;
        EXPECT_EQ(p[2], want[i][2]) << i;
    }
}

// A display that draws the characters itself (the terminal) gets each
// monitor's colours: light grey is green on the monochrome monitors.
TEST(Display, TheTextViewHasEachMonitorsColours) {
    struct Case {
        const char* display;
        uint8_t grey[3], bright[3];  // attribute colours 7 and 15
    };
    const Case cases[] = {
        {"vga", {170, 170, 170}, {255, 255, 255}},
        {"cga", {170, 170, 170}, {255, 255, 255}},
        {"ega", {170, 170, 170}, {255, 255, 255}},
        {"mda", {0, 170, 0}, {85, 255, 85}},
        {"hercules", {0, 170, 0}, {85, 255, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        Machine m(on(c.display));
        std::unique_ptr<pc::TextView> v(new pc::TextView{});
        ASSERT_TRUE(pc::read_text_view(m.state(), *v));
        EXPECT_EQ(std::memcmp(v->colour[7], c.grey, 3), 0);
        EXPECT_EQ(std::memcmp(v->colour[15], c.bright, 3), 0);
    }
}

TEST(Display, PcrunTakesTheKindsItKnowsAndRefusesOthers) {
    struct Case {
        const char* text;
        bool ok;
        uint8_t kind, vesa;
    };
    const Case cases[] = {
        {"vga", true, pc::display_vga, 0},      {"vesa", true, pc::display_vga, 1},
        {"tseng+vesa", true, pc::display_tseng, 1}, {"hercules", true, pc::display_hercules, 0},
        {"trident8800", true, pc::display_trident8800, 0}, {"cga+vesa", false, 0, 0},
        {"svga", false, 0, 0},                  {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pc::Display d = pc::default_display();
        std::string why;
        EXPECT_EQ(pc::parse_display(c.text, d, why), c.ok);
        if (c.ok) {
            EXPECT_EQ(d.kind, c.kind);
            EXPECT_EQ(d.vesa, c.vesa);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    int n = 0;
    std::string why;
    pc::Display d = pc::default_display();
    for (const char* bad : {"3", "128", "48", "x"}) EXPECT_FALSE(pc::parse_vbe_granularity(bad, n, why)) << bad;
    EXPECT_TRUE(pc::parse_vbe_granularity("16", n, why));
    EXPECT_EQ(n, 16);
    for (const char* bad : {"639", "5000", "abc"}) EXPECT_FALSE(pc::parse_vbe_pitch(bad, n, why)) << bad;
    for (const char* bad : {"", "102", "101,", "100,101,103,105,100,101,103,105,100", "zz"})
        EXPECT_FALSE(pc::parse_vbe_modes(bad, d, why)) << bad;
    EXPECT_TRUE(pc::parse_vbe_modes("103,101", d, why));
    EXPECT_EQ(d.vbe_mode_count, 2);
    EXPECT_EQ(d.vbe_modes[0], 0x103);
}

}  // namespace
