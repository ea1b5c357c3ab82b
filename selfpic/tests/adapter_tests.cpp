// The adapter layer against the machine's stand-ins: detection order,
// the chips' bank registers, the VESA BIOS with and without a window
// function, the EGA colours and the automatic choice in the main flow.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::make_image;
using selfpic_test::PortWrite;
using selfpic_test::SelfpicTest;

// A VESA BIOS: mode list at C000:0200, WinGranularity 4 KB, WinSize 64 KB.
struct VesaBios {
    // When false, 0103h takes the place of 0101h: the BIOS still answers, but without the 640 by
    // 480 mode in 256 colours.
    bool lists_101 = true;
    // Segment in the high word, offset in the low word. With 0, bank changes are expected through
    // int 10h.
    uint32_t window_function = 0;
    std::vector<uint16_t> window_positions;  // DX of every 4F05h through int 10h
};

// The answer function keeps a reference to `v`, so `v` must outlive the machine's run. Window
// moves are recorded in it for the test to check.
void install_vesa(VesaBios& v) {
    uint8_t* list = pc::far_pointer(0xC000, 0x200);
    // FFFFh ends a VESA mode list.
    const uint16_t modes[] = {0x0100, uint16_t(v.lists_101 ? 0x0101 : 0x0103), 0x0105, 0xFFFF};
    std::memcpy(list, modes, sizeof modes);
    pc::interrupt_answer = [&v](uint8_t number, pc::Registers& r, uint16_t&) {
        if (number != 0x10 || pc::high(r.ax) != 0x4F) return false;
        uint8_t* block = pc::far_pointer(r.es, r.di);
        auto put16 = [&](int at, uint16_t value) { std::memcpy(block + at, &value, 2); };
        // Only the two information calls write to the block at ES:DI. Setting the mode (4F02h) has
        // no case of its own and simply reports success.
        switch (r.ax) {
        case 0x4F00:
            std::memset(block, 0, 256);
            std::memcpy(block, "VESA", 4);
            put16(0x0E, 0x0200);
            put16(0x10, 0xC000);
            break;
        case 0x4F01:
            std::memset(block, 0, 256);
            put16(0x04, 4);
            put16(0x06, 64);
            put16(0x0C, uint16_t(v.window_function));
            put16(0x0E, uint16_t(v.window_function >> 16));
            put16(0x10, 640);
            put16(0x14, 480);
            break;
        case 0x4F05: v.window_positions.push_back(r.dx); break;
        }
        // AL = 4Fh says that the function is supported, AH = 0 that it succeeded.
        r.ax = 0x004F;
        return true;
    };
}

// Port answers for a chip: fixed values for some ports.
void answer_ports(std::map<uint16_t, uint8_t> answers) {
    // The map is captured by value, since the answers are read long after the caller's argument is
    // gone.
    pc::port_read_answer = [answers](uint16_t port, uint8_t& value) {
        auto it = answers.find(port);
        if (it == answers.end()) return false;
        value = it->second;
        return true;
    };
}

// A Tseng chip: attribute register 16h keeps what is written, and on an
// ET4000 so does CRTC register 33h.
void answer_like_tseng(bool et4000) {
    // The write watch and the read answer share these registers and both outlive this function,
    // hence the shared pointers captured by value.
    auto attr16 = std::make_shared<uint8_t>(0x00);
    auto crtc33 = std::make_shared<uint8_t>(0x00);
    auto attr_data_next = std::make_shared<bool>(false);
    auto attr_index = std::make_shared<uint8_t>(0);
    auto crtc_index = std::make_shared<uint8_t>(0);
    pc::port_write_watch = [=](uint16_t port, uint8_t value) {
        // Port 3C0h takes an index and a data byte in turn, and reading 3DAh makes the next write
        // an index again. The data case is tested first, while `attr_index` still names the
        // register being written.
        if (port == 0x3C0) {
            if (*attr_data_next && (*attr_index & 0x1F) == 0x16) *attr16 = value;
            if (!*attr_data_next) *attr_index = value;
            *attr_data_next = !*attr_data_next;
        }
        if (port == 0x3D4) *crtc_index = value;
        if (port == 0x3D5 && *crtc_index == 0x33 && et4000) *crtc33 = value;
    };
    pc::port_read_answer = [=](uint16_t port, uint8_t& value) {
        if (port == 0x3DA) *attr_data_next = false;
        if (port == 0x3C1 && (*attr_index & 0x1F) == 0x16) return value = *attr16, true;
        // Register 33h is answered on both chips; without an ET4000 it reads back 0 whatever was
        // written.
        if (port == 0x3D5 && *crtc_index == 0x33) return value = *crtc33, true;
        return false;
    };
}

// Copies the text without its closing zero, as a signature inside a ROM would stand.
void write_rom(uint16_t offset, const char* text) { std::memcpy(pc::far_pointer(0xC000, offset), text, std::strlen(text)); }

uint16_t detect_svga_on_fresh_run() {
    selfpic_test::start_run();
    return detect_svga();
}

TEST_F(SelfpicTest, TheMachineIsAPlainVga) {
    pc::testing::Machine m;
    m.run([] {
        selfpic_test::start_run();
        EXPECT_EQ(detect_adapter(), adapter_vga);
        EXPECT_EQ(detect_svga(), adapter_vga);
        return 0;
    });
}

TEST_F(SelfpicTest, WithoutAVgaBiosMemoryAtA000MakesAnEga) {
    pc::testing::Machine m;
    // Claims function 1B00h but leaves AL at 0. A VGA BIOS would return 1Bh there, so the caller
    // must take it as absent.
    pc::interrupt_answer = [](uint8_t number, pc::Registers& r, uint16_t&) { return number == 0x10 && r.ax == 0x1B00; };
    m.run([] {
        selfpic_test::start_run();
        EXPECT_EQ(detect_adapter(), adapter_ega);
        return 0;
    });
}

TEST_F(SelfpicTest, SuperVgaDetectionOrder) {
    struct Case {
        const char* name;
        bool vesa, paradise, ati;
        std::map<uint16_t, uint8_t> ports;
        uint16_t want;
    };
    // Rows keep signs of chips further down the order, so they test precedence as well as
    // recognition: with both ROM texts present, Paradise must win over ATI.
    const Case cases[] = {
        {"VESA wins over every chip", true, true, true, {{0x3C5, 0x13}, {0x3DE, 0x5A}}, adapter_vesa},
        {"Paradise", false, true, true, {}, adapter_paradise},
        {"ATI", false, false, true, {{0x3C5, 0x13}}, adapter_ati},
        {"Trident 8900", false, false, false, {{0x3C5, 0x93}, {0x3DE, 0x5A}}, adapter_trident},
        {"Trident's 02h ends the search", false, false, false, {{0x3C5, 0x02}, {0x3DE, 0x5A}}, adapter_vga},
        {"Oak", false, false, false, {{0x3DE, 0x7A}}, adapter_oak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::testing::Machine m;
        VesaBios vesa;
        vesa.lists_101 = c.vesa;
        uint16_t got = 0;
        m.run([&] {
            // The VESA BIOS answers in every row. Where `vesa` is false, only its mode list lacks
            // 0101h, so detection has to read the list and not stop at the signature.
            install_vesa(vesa);
            if (c.paradise) write_rom(0x7D, "VGA=");
            if (c.ati) write_rom(0x31, "761295520");
            answer_ports(c.ports);
            got = detect_svga_on_fresh_run();
            return 0;
        });
        EXPECT_EQ(got, c.want);
        // The test framework calls TearDown once, after the whole test, so the loop calls it
        // between cases.
        TearDown();
    }
}

// Attribute register 16h keeps its value in both rounds, so register 33h alone has to tell the
// chips apart.
TEST_F(SelfpicTest, TsengIsAnEt4000OnlyWhenCrtc33hKeepsItsValue) {
    for (bool et4000 : {true, false}) {
        SCOPED_TRACE(et4000);
        pc::testing::Machine m;
        uint16_t got = 0;
        m.run([&] {
            answer_like_tseng(et4000);
            got = detect_svga_on_fresh_run();
            return 0;
        });
        EXPECT_EQ(got, et4000 ? adapter_tseng : adapter_vga);
        TearDown();
    }
}

struct BankCase {
    uint16_t code;
    std::vector<PortWrite> writes;
};

TEST_F(SelfpicTest, SelectBankWritesEachChipsBankRegister) {
    // The writes expected for bank 3, in order. Paradise gets 3 * 16 = 30h; ATI gets the FFh it
    // read with bits 1 to 4 replaced by 3, E7h; Tseng and Oak get the bank in both halves of the
    // byte, 33h.
    const BankCase cases[] = {
        {adapter_paradise, {{0x3CE, 0x0F}, {0x3CF, 0x05}, {0x3CE, 0x09}, {0x3CF, 0x30}}},
        {adapter_ati, {{0x1CE, 0xB2}, {0x1CE, 0xB2}, {0x1CF, 0xE7}}},
        {adapter_trident, {{0x3CE, 0x06}, {0x3CE, 0x06}, {0x3CF, 0x05}, {0x3C4, 0x0B}, {0x3C4, 0x0E}, {0x3C5, 0x01}}},
        {adapter_tseng, {{0x3BF, 0x03}, {0x3D8, 0xA0}, {0x3CD, 0x33}}},
        {adapter_oak, {{0x3DE, 0x11}, {0x3DF, 0x33}}},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.code);
        pc::testing::Machine m;
        m.run([&] {
            const uint16_t ati_port = 0x01CE;
            // Must be in place before set_display_mode, which reads the ATI port from C000:0010.
            std::memcpy(pc::far_pointer(0xC000, 0x10), &ati_port, 2);
            answer_ports({{0x1CF, 0xFF}, {0x3CF, 0x01}});
            start();
            EXPECT_TRUE(set_display_mode(c.code, 8, false));
            // Forgetting the bank makes the next call write for certain, and watching the ports
            // only from here keeps the mode set's writes out of the list.
            selfpic_state.adapter.current_bank = no_bank;
            watch_ports();
            select_bank(3);
            EXPECT_EQ(writes, c.writes);
            writes.clear();
            // The high byte is the table's mark for a line that may cross its bank; the bank
            // itself is still 3.
            select_bank(0x103);
            EXPECT_TRUE(writes.empty()) << "the same bank (low 8 bits) again writes nothing";
            return 0;
        });
        TearDown();
    }
}

TEST_F(SelfpicTest, VesaBanksMoveTheWindowBySixteenGranulesThroughInt10hOrTheWindowFunction) {
    for (bool far_call : {false, true}) {
        SCOPED_TRACE(far_call);
        pc::testing::Machine m;
        VesaBios vesa;
        // Static, because the handler below captures nothing and could not reach a local variable.
        // It therefore has to be emptied in each round.
        static std::vector<uint16_t> called;
        called.clear();
        m.run([&] {
            if (far_call)
                vesa.window_function =
                    pc::handler_address([] { called.push_back(pc::far_call_registers().dx); });
            install_vesa(vesa);
            start();
            EXPECT_TRUE(set_display_mode(adapter_vesa, 8, false));
            // 64 KB / 4 KB = 16 granules to a bank, which is 2 to the power of 4.
            EXPECT_EQ(selfpic_state.adapter.window_shift, 4);
            EXPECT_EQ(selfpic_state.adapter.current_bank, no_bank);
            select_bank(0);
            select_bank(2);
            select_bank(3);
            return 0;
        });
        // Banks 0, 2 and 3 times 16 granules. Bank 0 shows up too, since no bank was selected
        // before it.
        const std::vector<uint16_t> want{0, 32, 48};
        EXPECT_EQ(far_call ? called : vesa.window_positions, want);
        EXPECT_TRUE((far_call ? vesa.window_positions : called).empty());
        TearDown();
    }
}

TEST_F(SelfpicTest, A256ColourPictureLargerThan320x200IsShownThroughTheDetectedChip) {
    // Two lines of 640 bytes, all of colour 7. The header's compression word 1 is not the
    // run-length code, so they are stored as they are.
    std::vector<uint8_t> pixels(640 * 2, 7);
    use_image(make_image({640, 2, 640, 8, 1}, pixels));
    // The key ends the wait, and its character comes back as the exit code.
    pc::testing::Machine m(selfpic_test::with_keys("k"));
    EXPECT_EQ(m.run([&] {
        write_rom(0x7D, "VGA=");
        watch_ports();
        return selfpic_main();
    }), 'k');
    bool paradise_bank = false;
    // Index 09h at port 3CEh is the Paradise bank register, so its use shows that the drawing went
    // through the detected chip.
    for (const auto& w : writes) paradise_bank = paradise_bank || (w.first == 0x3CE && w.second == 0x09);
    EXPECT_TRUE(paradise_bank);
    // The last pixel of the first line, which a screen 320 wide would not hold there.
    EXPECT_EQ(pc::far_pointer(0xA000, 0)[639], 7);
}

TEST_F(SelfpicTest, EgaColoursTakeTwoBitsAComponent) {
    std::vector<uint8_t> image = make_image({16, 1, 2, 4, 1}, {0, 0, 0, 0, 0, 0, 0, 0});
    // Values on both sides of each threshold: 33h and 34h, 77h and 78h, BBh and BCh. They go into
    // the header's palette at 36h before the image is put to use.
    const uint8_t colours[4][3] = {{0x33, 0x34, 0x77}, {0x78, 0xBB, 0xBC}, {0xFF, 0x00, 0x80}, {0, 0, 0}};
    std::memcpy(&image[0x36], colours, sizeof colours);
    use_image(image);
    pc::testing::Machine m;
    m.run([&] {
        start();
        EXPECT_TRUE(set_display_mode(adapter_ega, 4, false));
        // The BIOS keeps the current video mode at 40h:49h.
        EXPECT_EQ(pc::bios_data()[0x49], 0x10);
        return 0;
    });
    // 33h adds nothing, 34h gives green's one-third bit 10h and 77h blue's one-third bit 08h.
    EXPECT_EQ(m.state().vga.attr[0], 0x10 | 0x08);
    EXPECT_EQ(m.state().vga.attr[1], 0x04 | 0x02 | 0x08 | 0x01);
    EXPECT_EQ(m.state().vga.attr[2], 0x20 | 0x04 | 0x01);
    EXPECT_EQ(m.state().vga.attr[3], 0);
}

}  // namespace
