// The sound-card menus, the music's set-up and shutdown, against a sound
// kit stand-in that records every call, and once against the machine's kit.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/soundkit.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/main_flow.h"
#include "shell/music.h"
#include "shell/shell_state.h"

using namespace shell_test;

namespace {

// What the stand-in kit saw and what it answers.
struct KitLog {
    // One line for each call, its name and arguments parted by blanks, so a test can compare a
    // whole sequence, order included.
    std::vector<std::string> calls;
    // With 0 both loads succeed. A test sets another code to see how the shell reacts to it.
    uint16_t driver_code = 0, module_code = 0;
    // All FFh means that no channel is in use until a test puts in its own header.
    std::vector<uint8_t> header = std::vector<uint8_t>(158, 0xFF);
};
// The kit's functions capture nothing and reach the log through this global. It outlives a test,
// so it has to be reset before each new set-up whose calls are compared.
KitLog kit;

std::string number(unsigned v) { return std::to_string(v); }

// The functions are given by position and must keep the order of SoundKit's members.
const shell::SoundKit recording_kit = {
    [](const char* file, uint32_t offset, uint16_t mix_rate_khz, uint16_t dma_buffer_bytes, uint16_t& base,
       uint8_t& irq, uint8_t& dma) -> uint16_t {
        // base, irq and dma are references, but they are left as they came. The log therefore
        // shows what the shell asked for, with 65535 and 255 standing for auto-detect.
        kit.calls.push_back("load_driver " + std::string(file) + " " + number(offset) + " " + number(mix_rate_khz) +
                            " " + number(dma_buffer_bytes) + " " + number(base) + " " + number(irq) + " " +
                            number(dma));
        return kit.driver_code;
    },
    [] { kit.calls.push_back("release_driver"); },
    []() -> bool {
        kit.calls.push_back("ems_present");
        // Without EMS the shell is expected to pass 0 as the ems argument of load_module.
        return false;
    },
    [](uint16_t handle, uint32_t offset, uint16_t& ems, uint8_t* header) -> uint16_t {
        // This stays 0 if the read gets nothing, so a bad handle would spoil the logged text
        // instead of passing unnoticed.
        char first = 0;
        uint16_t got = 0;
        pc::dos_read(handle, &first, 1, got);  // the file is open and readable
        kit.calls.push_back("load_module " + std::string(1, first) + " " + number(offset) + " " + number(ems));
        // The header is filled in whatever code is returned, and the caller's buffer must have
        // room for all of its bytes.
        std::copy(kit.header.begin(), kit.header.end(), header);
        return kit.module_code;
    },
    [](uint8_t channels, uint8_t mode) { kit.calls.push_back("open_mixer " + number(channels) + " " + number(mode)); },
    [] { kit.calls.push_back("play_module"); },
    [] { kit.calls.push_back("stop_module"); },
    [] { kit.calls.push_back("close_mixer"); },
    [] { kit.calls.push_back("release_module"); },
};

// The channel table with the first `used` channels in use, the rest FFh.
std::vector<uint8_t> header_with(int used) {
    // The channel table is bytes 82 to 113. The bytes around it are 0, which would count as
    // channels in use if the shell looked beyond the table.
    std::vector<uint8_t> h(158, 0);
    for (int i = 0; i < 32; ++i) h[82 + i] = i < used ? uint8_t(i) : 0xFF;
    return h;
}

// Puts the recording kit in place of the machine's for the length of one test, with a magazine
// directory that holds a module file.
class Music : public ::testing::Test {
protected:
    MagazineDir dir;
    void SetUp() override {
        kit = KitLog{};
        kit.header = header_with(4);
        shell::sound_kit = recording_kit;
        dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}});
        // sound_setup stops when this file is missing. Its first letter is the M seen in the
        // load_module lines of the log.
        dir.write(shell::module_file, std::string("Mtune"));
    }
    // sound_kit is a global, so other tests in the same program would otherwise go on using the
    // recording kit.
    void TearDown() override { shell::sound_kit = shell::machine_sound_kit; }

    // sound_setup alone, on a cleared screen; returns the exit code (0: it returned).
    int setup(pc::testing::Machine& m) {
        return m.run([] {
            pc::con_text_attr(7);
            // Starting from a cleared screen fixes where each menu line lands, which the row
            // checks rely on.
            pc::con_clrscr();
            shell::sound_setup();
            return 0;
        });
    }
    static std::vector<std::string> rows(pc::testing::Machine& m) {
        std::vector<std::string> r;
        for (int row = 1; row <= 25; ++row) {
            std::string t = m.row_text(row);
            // On a blank row find_last_not_of gives npos, and adding 1 wraps it to 0, so the row
            // becomes an empty string. Row 1 is at index 0 of the result.
            r.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
        }
        return r;
    }
};

TEST_F(Music, TheFourMenusTheirLinesAndTheCallsInOrder) {
    // 5 picks the card, and each x is outside the choices of its menu, so port, IRQ and DMA are
    // all left to auto-detect.
    pc::testing::Machine m(dir.options("5xxx"));
    EXPECT_EQ(setup(m), 0);
    const std::vector<std::string> expected = {
        "",
        " Select Sound Card: ",
        "   1. Gravis Ultrasound",
        "   2. Sound Blaster 1.0",
        "   3. Sound Blaster 2.0",
        "   4. Sound Blaster Pro",
        "   5. Sound Blaster 16",
        "   6. Pro Audio Spectrum",
        "",
        " Select Base I/O Address: ",
        "   1. 210h",
        "   2. 220h",
        "   3. 230h",
        "   4. 240h",
        "   5. 250h",
        "   6. 260h",
        "   Any other key for auto-detect.",
        "",
        " Select IRQ: ",
        "   1. IRQ 2",
        "   2. IRQ 3",
        "   3. IRQ 5",
        "   4. IRQ 7",
        "   5. IRQ 11",
        "   6. IRQ 12",
    };
    std::vector<std::string> shown = rows(m);
    // The screen scrolled: the DMA menu's eight lines pushed the first ones out.
    std::vector<std::string> all = expected;
    // These nine lines follow the 25 above, 34 in all. The screen keeps the last 25, so it starts
    // with the base address heading.
    for (const char* line : {"   Any other key for auto-detect.", "", " Select DMA Channel: ", "   1. DMA Channel 1",
                             "   2. DMA Channel 2", "   3. DMA Channel 3", "   4. DMA Channel 5",
                             "   Any other key for auto-detect.", ""})
        all.push_back(line);
    // The headings end in a blank that rows() cuts off, so the expected lines are trimmed the same
    // way.
    for (std::string& line : all) line = line.substr(0, line.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, std::vector<std::string>(all.end() - 25, all.end()));
    // The driver comes first, as the module is loaded and the mixer opened on top of it. The 4
    // given to open_mixer is the count of used channels in the header from SetUp.
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"load_driver GLOMBA.048 0 45 4096 65535 255 255", "ems_present",
                                                   "load_module M 0 0", "open_mixer 4 0", "play_module",
                                                   "release_driver"}));  // the exit handler, at the program's end
    EXPECT_EQ(shell::shell_state.channel_count, 4);
}

TEST_F(Music, MenuKeysGiveTheirValuesAndAnyOtherKeyAutoDetect) {
    struct Case {
        std::string keys;
        const char* driver;
        uint16_t base;
        uint8_t irq, dma;
    };
    // Each row answers all four menus in turn. In the last one the card menu passes over
    // everything up to the 6; the blank, a and b after it then answer the other three menus.
    const std::vector<Case> cases = {
        {"1111", "GLOMBA.044", 0x210, 2, 1},
        {"2222", "GLOMBA.045", 0x220, 3, 2},
        {"3333", "GLOMBA.046", 0x230, 5, 3},
        {"4444", "GLOMBA.047", 0x240, 7, 5},
        {"5555", "GLOMBA.048", 0x250, 11, 0xFF},  // the DMA menu has four choices
        {"6666", "GLOMBA.049", 0x260, 12, 0xFF},
        {"x7a0{Esc}{Enter}9 6 ab", "GLOMBA.049", 0xFFFF, 0xFF, 0xFF},  // card: asked until 1-6
    };
    for (const Case& c : cases) {
        pc::testing::Machine m(dir.options(c.keys));
        // The questions are asked directly, without sound_setup, so no driver is loaded.
        // ask_sound_card writes the file name into the buffer it is given, while the others return
        // their value.
        m.run([] {
            shell::ask_sound_card(shell::shell_state.driver_file);
            shell::shell_state.base_port = shell::ask_base_port();
            shell::shell_state.irq_line = shell::ask_irq();
            shell::shell_state.dma_channel = shell::ask_dma_channel();
            return 0;
        });
        EXPECT_STREQ(shell::shell_state.driver_file, c.driver) << c.keys;
        EXPECT_EQ(shell::shell_state.base_port, c.base) << c.keys;
        EXPECT_EQ(shell::shell_state.irq_line, c.irq) << c.keys;
        EXPECT_EQ(shell::shell_state.dma_channel, c.dma) << c.keys;
    }
}

TEST_F(Music, ATwoPartKeyIsOutsideTheChoicesAndItsSecondPartGoesToTheNextMenu) {
    // Left is 0 then 4Bh ('K'): the base menu takes the 0, the IRQ menu the 'K'.
    pc::testing::Machine m(dir.options("5{Left}34z"));
    uint8_t next = 0;
    m.run([&] {
        shell::sound_setup();
        next = shell::read_key_code();
        return 0;
    });
    // The 0 leaves the base at 65535, the K leaves the IRQ at 255, and the 3 picks DMA channel 3.
    EXPECT_EQ(kit.calls.at(0), "load_driver GLOMBA.048 0 45 4096 65535 255 3");
    // The 4 is the first key left over, so each menu took one key code and no more.
    EXPECT_EQ(next, '4');
}

TEST_F(Music, OnlyTheThirtyTwoChannelEntriesCount) {
    struct Case {
        std::vector<uint8_t> header;
        const char* mixer;
    };
    // Counting too far would find the zeros around this table and give more than 0 channels.
    std::vector<uint8_t> all_unused(158, 0);  // bytes around the table are not FFh
    for (int i = 82; i < 114; ++i) all_unused[i] = 0xFF;
    // Here the table is full of the same number, 7. The answer of 32 shows that entries are
    // counted one by one, repeats included, and that the FFh bytes outside do not matter.
    std::vector<uint8_t> full_table(158, 0xFF);  // bytes around the table are FFh
    for (int i = 82; i < 114; ++i) full_table[i] = 7;
    const std::vector<Case> cases = {{all_unused, "open_mixer 0 0"}, {full_table, "open_mixer 32 0"},
                                     {header_with(9), "open_mixer 9 0"}};
    for (const Case& c : cases) {
        kit = KitLog{};
        kit.header = c.header;
        pc::testing::Machine m(dir.options("5xxx"));
        setup(m);
        // Asserted before indexing: driver, EMS check, module, mixer, play, and the release at the
        // program's end.
        ASSERT_EQ(kit.calls.size(), 6u);
        EXPECT_EQ(kit.calls[3], c.mixer);
    }
}

TEST_F(Music, EachDriverAndModuleCodeStopsWithItsMessage) {
    struct Case {
        uint16_t driver_code, module_code;
        const char* message;  // nullptr: set-up goes on
    };
    // At most one of the two codes is set in a row, so the message can be traced to one call.
    // Driver codes 5 and 13 and module code 7 have no message, and the set-up goes on although
    // they are not 0.
    const std::vector<Case> cases = {
        {1, 0, "Base I/O address autodetection failure"},
        {2, 0, "IRQ level autodetection failure"},
        {3, 0, "DMA channel autodetection failure"},
        {4, 0, "DMA channel not supported"},
        {5, 0, nullptr},
        {6, 0, "Sound device does not respond"},
        {7, 0, "Memory control blocks destroyed"},
        {8, 0, "Insufficient memory for mixing buffers"},
        {9, 0, "Insufficient memory for MSE file"},
        {10, 0, "MSE has invalid identification string"},
        {11, 0, "MSE disk read failure"},
        {12, 0, "MVSOUND.SYS not loaded"},
        {13, 0, nullptr},
        {0, 1, "Module is corrupt"},
        {0, 2, "Could not autodetect module type (N/A)"},
        {0, 3, "Bad file format ID string"},
        {0, 4, "Insufficient memory to load module"},
        {0, 5, "Can not unpack samples"},
        {0, 6, "AdLib instruments not supported"},
        {0, 7, nullptr},
    };
    for (const Case& c : cases) {
        kit = KitLog{};
        kit.header = header_with(4);
        kit.driver_code = c.driver_code;
        kit.module_code = c.module_code;
        pc::testing::Machine m(dir.options("5xxx"));
        const int code = setup(m);
        const std::string what = number(c.driver_code) + "/" + number(c.module_code);
        if (!c.message) {
            EXPECT_EQ(code, 0) << what;
            // The last call is the exit handler's release_driver, so play_module is the one before
            // it.
            EXPECT_EQ(kit.calls.end()[-2], "play_module") << what;
            continue;
        }
        EXPECT_EQ(code, 1) << what;
        // A line end, the message, a line end: it stands on the row below the last menu line.
        const std::vector<std::string> r = rows(m);
        // The menu line stood on row 24 with the cursor on row 25. The two line ends each scroll
        // the screen by one, which leaves it on row 22, a blank on row 23 and the message on row
        // 24.
        EXPECT_EQ(r[21], "   Any other key for auto-detect.") << what;
        EXPECT_EQ(r[22], "") << what;
        EXPECT_EQ(r[23], c.message) << what;
        // After a failed load_driver no other kit call may follow, so the first line of the log is
        // also its last.
        const bool driver_failed = c.driver_code != 0;
        // Only a loaded driver is released, once, by the exit handler.
        EXPECT_EQ(kit.calls.back(), driver_failed ? kit.calls.front() : std::string("release_driver")) << what;
        EXPECT_EQ(std::count(kit.calls.begin(), kit.calls.end(), "release_driver"), driver_failed ? 0 : 1) << what;
    }
}

TEST_F(Music, AMissingModuleStopsAndTheExitHandlerReleasesTheDriverOnce) {
    // SetUp has written the module, so it is taken away again before the machine starts.
    dir.remove(shell::module_file);
    pc::testing::Machine m(dir.options("5xxx"));
    EXPECT_EQ(setup(m), 1);
    EXPECT_EQ(rows(m)[23], "Module does not exist");
    // The driver is already loaded when the missing file is noticed, so it still has to be
    // released. load_module is not reached.
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"load_driver GLOMBA.048 0 45 4096 65535 255 255", "ems_present",
                                                   "release_driver"}));
}

TEST_F(Music, AnsweringNoMakesNoKitCallAtAllAndYesStopsTheMusicAtTheFarewell) {
    // Declared outside both blocks so that it lasts longer than the machines whose loaders record
    // into it.
    LoaderLog log;
    {
        pc::testing::Machine m(dir.options("nn{Space}{Esc}{Esc}{Space}"));
        m.set_loader(log.loader());
        // start_up ends the program itself and does not come back, so the lambda has no return
        // statement and run gives the exit code.
        EXPECT_EQ(m.run([]() -> int { shell::start_up(); }), 0);
        // The log is still empty here, so the second run can start without resetting it.
        EXPECT_TRUE(kit.calls.empty());
    }
    {
        // The second answer turns the sound on, and 5xxx goes to the four card menus before the
        // keys for the rest of the run.
        pc::testing::Machine m(dir.options("ny5xxx{Space}{Esc}{Esc}{Space}"));
        m.set_loader(log.loader());
        EXPECT_EQ(m.run([]() -> int { shell::start_up(); }), 0);
        // The music is stopped before the mixer is closed, and the module and driver are released
        // after that, in the reverse order of loading.
        EXPECT_EQ(kit.calls, (std::vector<std::string>{
                                 "load_driver GLOMBA.048 0 45 4096 65535 255 255", "ems_present", "load_module M 0 0",
                                 "open_mixer 4 0", "play_module",
                                 // the farewell, then the exit handler's call that the kit ignores
                                 "stop_module", "close_mixer", "release_module", "release_driver", "release_driver"}));
    }
}

}  // namespace
