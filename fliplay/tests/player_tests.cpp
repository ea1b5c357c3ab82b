// The player's flow on an in-process machine: which pictures are on the
// screen whenever the player looks at the keyboard, what it prints, how it
// ends, and what it gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fliplay/player.h"
#include "fliplay/player_state.h"
#include "fliplay/tests/fli_bytes.h"
#include "fliplay/timer.h"
#include "machine/test_support.h"
#include "machine/testing.h"
#include "tools/flimake/fli_writer.h"
#include "tools/flimake/png_frames.h"

namespace {

using namespace fli_test;

// Pictures filled with one colour each; colour k looks the same in every file.
flimake::Picture solid(int k) {
    flimake::Picture p;
    // Every entry gets a colour of its own, so a colour on the screen leads back to its index: red
    // holds the low six bits of i, green the high six. Entry 70 gets 6, 17 and 57.
    for (int i = 0; i < 256; ++i) {
        p.palette[3 * i] = uint8_t(i % 64);
        p.palette[3 * i + 1] = uint8_t(i / 4);
        p.palette[3 * i + 2] = uint8_t(63 - i % 64);
    }
    std::memset(p.pixels, k, sizeof p.pixels);
    return p;
}

// Frames follow the order of the list; the tests rely on make_fli adding a ring frame that leads
// back to the first picture.
Bytes animation(std::vector<int> colours, int speed) {
    std::vector<flimake::Picture> pictures;
    for (int c : colours) pictures.push_back(solid(c));
    return flimake::make_fli(pictures, speed);
}

// Each test has a folder with two good animations and a text file. play() runs the player there on
// a fresh machine and leaves its output, video mode and timer divisor in members. A and B share no
// colours, so the number from shown() also tells which file was up.
class Player : public ::testing::Test {
protected:
    void SetUp() override {
        dir = folder.path();
        write_bytes(dir + "/A.FLI", animation({1, 2, 3}, 1));
        write_bytes(dir + "/B.FLI", animation({11, 12, 13}, 1));
        // Longer than the 128 bytes of a FLI header, so the contents and not the length are what
        // is wrong.
        write_bytes(dir + "/NOTFLI.TXT", Bytes(300, 'x'));
    }

    // Runs the player with `tail`; `script` may {snap N} (N a number).
    int play(const std::string& tail, const std::string& script) {
        std::string keys;
        // {snap 12} gets the path dir/snap12.png: the number starts 6 characters after the opening
        // brace and ends before the closing one. Other keys are copied letter by letter.
        for (size_t i = 0; i < script.size(); ++i) {
            if (script.compare(i, 6, "{snap ") == 0) {
                size_t end = script.find('}', i);
                keys += "{snap " + dir + "/snap" + script.substr(i + 6, end - i - 6) + ".png}";
                i = end;
            } else {
                keys += script[i];
            }
        }
        pc::testing::Options options;
        options.keys = keys;
        options.directory = dir;
        pc::testing::Machine m(options);
        int status = m.run([] { return fli::player_main(pc::dos_command_tail()); }, tail);
        output = m.console_output();
        mode_after = m.state().bda[0x49];
        divisor_after = m.state().pit.ch[0].reload;
        return status;
    }

    // The colour that filled the screen at snapshot n (-1: not one colour).
    int shown(int n) {
        int w, h;
        std::vector<uint8_t> rgb;
        std::string error;
        // -2 tells a snapshot that is missing or unreadable from a pixel whose colour is not in
        // the palette.
        if (!flimake::read_rgb_png(dir + "/snap" + std::to_string(n) + ".png", w, h, rgb, error)) return -2;
        std::vector<uint8_t> colour = flimake::rgb_of(solid(0));
        // A pixel away from the top-left, where messages appear.
        const uint8_t* px = &rgb[(size_t(190) * w + 300) * 3];
        flimake::Picture p = solid(0);
        // The palette has 6-bit values and the snapshot 8-bit ones, so each entry is widened
        // before it is compared.
        for (int k = 0; k < 256; ++k)
            if (flimake::dac_to_8bit(p.palette[3 * k]) == px[0] && flimake::dac_to_8bit(p.palette[3 * k + 1]) == px[1] &&
                flimake::dac_to_8bit(p.palette[3 * k + 2]) == px[2])
                return k;
        return -1;
    }

    int count(const std::string& text) const {
        int n = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
        return n;
    }

    pc::testing::TempDir folder{"fliplay-test"};
    std::string dir, output;
    uint8_t mode_after = 0;
    uint16_t divisor_after = 0;
};

// "x" is a key the player drops: it ends the script's turn at one look.
TEST_F(Player, OneNameLoopsThroughItsRingFrame) {
    // After picture 3 the ring frame brings back picture 1, and the loop goes on with 2: seven
    // looks are two rounds and one more.
    EXPECT_EQ(0, play("A.FLI", "{snap 0}x{snap 1}x{snap 2}x{snap 3}x{snap 4}x{snap 5}x{snap 6}{Esc}"));
    EXPECT_EQ(std::vector<int>({1, 2, 3, 1, 2, 3, 1}),
              std::vector<int>({shown(0), shown(1), shown(2), shown(3), shown(4), shown(5), shown(6)}));
    EXPECT_EQ(3, mode_after);
    EXPECT_EQ(0xFFFF, divisor_after);
}

TEST_F(Player, SpaceStartsTheAnimationAgainFromItsFirstFrame) {
    // Space arrives while picture 2 is up, so the next look finds picture 1 and not 3, and the one
    // after it picture 2.
    EXPECT_EQ(0, play("A.FLI", "x{snap 0}{Space}{snap 1}x{snap 2}{Esc}"));
    EXPECT_EQ(std::vector<int>({2, 1, 2}), std::vector<int>({shown(0), shown(1), shown(2)}));
}

TEST_F(Player, SeveralNamesPlayOnceEachStoppingOnTheirLastPicture) {
    // The failures' key checks are looks too: they show what was left on the screen.
    EXPECT_EQ(0, play("A.FLI NOTHERE.FLI B.FLI NOTFLI.TXT",
                      "{snap 0}x{snap 1}x{snap 2}x{snap 3}x{snap 4}x{snap 5}x{snap 6}{Esc}"));
    // Snapshots 2 and 5 come from the key checks for the two bad names, with the last pictures of
    // A and B still up. Snapshot 6 shows the list starting over.
    EXPECT_EQ(std::vector<int>({1, 2, 3, 11, 12, 13, 1}),
              std::vector<int>({shown(0), shown(1), shown(2), shown(3), shown(4), shown(5), shown(6)}));
    EXPECT_EQ(1, count("Couldn't find NOTHERE.FLI\r\n"));
    EXPECT_EQ(1, count("NOTFLI.TXT doesn't seem to be a FLI file, sorry\r\n"));
}

TEST_F(Player, EscAtAFailuresKeyCheckEndsTheProgram) {
    EXPECT_EQ(0, play("NOTHERE.FLI A.FLI", "{Esc}"));
    EXPECT_EQ(1, count("Couldn't find NOTHERE.FLI"));
    EXPECT_EQ(3, mode_after);
}

TEST_F(Player, ARunInWhichEveryNameFailedEndsAfterOneCycleWithStatus1) {
    // With no keys in the script the player has to end by itself, and each message appearing once
    // shows that there was no second cycle.
    EXPECT_EQ(1, play("NOTHERE.FLI NOTFLI.TXT", ""));
    EXPECT_EQ(1, count("Couldn't find NOTHERE.FLI"));
    EXPECT_EQ(1, count("NOTFLI.TXT doesn't seem to be a FLI file, sorry"));
    EXPECT_EQ(3, mode_after);
    EXPECT_EQ(0xFFFF, divisor_after);
}

TEST_F(Player, AFrameCountOfNoneOrBelowZeroIsADamagedFileThatCountsAsAFailure) {
    // As signed 16-bit numbers these are 0, -32768 and -1. The header holds the count in bytes 6
    // and 7, low byte first.
    for (unsigned frames : {0u, 32768u, 65535u}) {
        SCOPED_TRACE(frames);
        Bytes bytes = animation({1, 2}, 1);
        bytes[6] = uint8_t(frames);
        bytes[7] = uint8_t(frames >> 8);
        write_bytes(dir + "/SPIN.FLI", bytes);
        EXPECT_EQ(1, play("SPIN.FLI", ""));
        EXPECT_EQ(1, count("File SPIN.FLI appears to be damaged\r\n"));
        EXPECT_EQ(3, mode_after);
        // The x is used up at the key check for the damaged file, so the snapshot catches A's
        // first picture.
        EXPECT_EQ(0, play("SPIN.FLI A.FLI", "x{snap 0}{Esc}"));
        EXPECT_EQ(1, shown(0));  // A.FLI plays
    }
}

TEST_F(Player, EscEndsAListOfOneFrameAnimationsThatShowNothingAfterTheirFirstPicture) {
    write_bytes(dir + "/ONE.FLI", animation({4}, 1));
    write_bytes(dir + "/TWO.FLI", animation({5}, 1));
    EXPECT_EQ(0, play("ONE.FLI TWO.FLI", "{snap 0}x{snap 1}{Esc}"));
    EXPECT_EQ(4, shown(0));
    EXPECT_EQ(5, shown(1));
    EXPECT_EQ(3, mode_after);
}

TEST_F(Player, MoreThanFiveFailuresEndTheRunAfterThatCycle) {
    // Six failures are one more than the player puts up with. A did play, so the status is 0, not
    // the 1 of a run without any success.
    EXPECT_EQ(0, play("A.FLI M1 M2 M3 M4 M5 M6", ""));
    for (const char* name : {"M1", "M2", "M3", "M4", "M5", "M6"})
        EXPECT_EQ(1, count(std::string("Couldn't find ") + name)) << name;
}

TEST_F(Player, FiveFailuresAmongGoodNamesGoOnToTheNextCycle) {
    // A takes two looks, at pictures 1 and 2. The first of the six x keys ends the second look and
    // the other five go to the key checks of M1 to M5, so snapshot 1 falls on the next cycle's
    // first look.
    EXPECT_EQ(0, play("A.FLI M1 M2 M3 M4 M5", "x{snap 0}xxxxxx{snap 1}{Esc}"));
    EXPECT_EQ(2, shown(0));
    EXPECT_EQ(1, shown(1));  // the list came round to A again
    EXPECT_EQ(1, count("Couldn't find M5"));
}

TEST_F(Player, NamesArePrintedAsTheyAreAndQuotesKeepBlanks) {
    write_bytes(dir + "/TWO WORDS.FLI", animation({5}, 1));
    // Used as a format string, this name would have its percent signs taken for conversions; it
    // must come out unchanged.
    EXPECT_EQ(1, play("%s%n%x.FLI", ""));
    EXPECT_EQ(1, count("Couldn't find %s%n%x.FLI\r\n"));
    EXPECT_EQ(0, play("\"TWO WORDS.FLI\" NOTHERE", "{snap 0}{Esc}"));
    EXPECT_EQ(5, shown(0));
}

TEST_F(Player, NoNamesPrintsTheUsageAndLeavesTheScreenAlone) {
    EXPECT_EQ(0, play("  ", ""));
    EXPECT_EQ(0u, output.find("ReelSpin - A simple player for 256 color VGA animations\r\n"
                              "in the classic 320x200 FLI format.\r\n"));
    EXPECT_EQ(3, mode_after);
}

TEST_F(Player, FramesAreReadWhileItPlaysAndErrorsInsideAFileAreFatal) {
    Bytes good = animation({1, 2, 3}, 1);
    Bytes header = file_header(3, 1);
    // A 16-byte frame header and a chunk that is only its 6-byte header. Without its last byte,
    // just the body is short.
    Bytes black = frame({chunk(13, {})});
    // The oversized case carries 65036 data bytes behind 22 bytes of headers, one byte above the
    // largest frame accepted.
    const struct {
        const char* name;
        Bytes file;
        const char* message;
    } broken[] = {
        {"file header cut short", Bytes(header.begin(), header.begin() + 60), "Couldn't read all of X.FLI\r\n\r\n"},
        {"frame header cut short", cat({header, Bytes(10, 0)}), "Couldn't read all of X.FLI\r\n\r\n"},
        {"frame body cut short", cat({header, Bytes(black.begin(), black.end() - 1)}),
         "Couldn't read all of X.FLI\r\n\r\n"},
        {"bad frame magic", cat({header, Bytes(16, 0)}), "Bad magic! Not a FLI frame\r\n"},
        {"frame of 65058 bytes", cat({header, frame({chunk(4, Bytes(65058 - 22, 0))})}),
         "File X.FLI appears to be damaged\r\n"},
        {"damaged data in a later frame", cat({header, frame({chunk(13, {})}), frame({chunk(12, {0, 0, 0, 0})})}),
         "File X.FLI appears to be damaged\r\n"},
        {"the file ends before its ring frame", Bytes(good.begin(), good.end() - 40), "Couldn't read all of X.FLI\r\n\r\n"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        write_bytes(dir + "/X.FLI", b.file);
        // Status 255 sets an error inside a file apart from the 1 for names that all failed. The
        // spare x keys carry the player on to the later frames.
        EXPECT_EQ(255, play("X.FLI", "x{snap 0}xxxxxx"));
        EXPECT_NE(std::string::npos, output.find(b.message)) << output;
        EXPECT_EQ(3, mode_after);
        EXPECT_EQ(0xFFFF, divisor_after);
    }
}

TEST_F(Player, FramesOf16And65057BytesAreRead) {
    // The first frame is as large as a frame can be: colours, a picture
    // copied whole and an unknown chunk to fill it up. Read in pieces, it
    // runs on past a 64 KB boundary of memory.
    Bytes picture(64000), palette;
    // 251 divides neither 320 nor 65536, so a row out of place or a copy that wraps at 64 KB
    // changes the pixels.
    for (int i = 0; i < 64000; ++i) picture[i] = uint8_t(i % 251);
    for (int i = 0; i < 768; ++i) palette.push_back(uint8_t(i * 5 % 64));
    // One packet that skips no colours; its count byte of 0 stands for all 256.
    Bytes colours = cat({{1, 0, 0, 0}, palette});
    // With headers the colours take 778 bytes and the picture 64006, so the filler needs 251 data
    // bytes to bring the frame to 65057.
    Bytes largest = frame({chunk(11, colours), chunk(16, picture), chunk(4, Bytes(65057 - 16 - 778 - 64006 - 6, 0))});
    ASSERT_EQ(65057u, largest.size());
    // Frame count 1 with one name: every pass shows only the ring frame, here
    // one of 16 bytes.
    write_bytes(dir + "/X.FLI", cat({file_header(1, 1), largest, frame({})}));
    // The empty ring frame changes nothing, so both snapshots must show the same picture.
    EXPECT_EQ(0, play("X.FLI", "{snap 0}x{snap 1}{Esc}"));
    for (int n : {0, 1}) {
        int w, h;
        std::vector<uint8_t> rgb;
        std::string error;
        ASSERT_TRUE(flimake::read_rgb_png(dir + "/snap" + std::to_string(n) + ".png", w, h, rgb, error)) << error;
        ASSERT_EQ(320, w);
        int wrong = 0;
        for (int i = 0; i < 64000; ++i)
            for (int c = 0; c < 3; ++c) wrong += rgb[3 * i + c] != flimake::dac_to_8bit(palette[3 * picture[i] + c]);
        EXPECT_EQ(0, wrong) << "snapshot " << n;
    }
}

TEST(PlayerTimer, TakenAtAbout70HzWhileItPlaysAndGivenBack) {
    pc::testing::Machine m;
    uint32_t vector_before = 0, vector_during = 0, vector_after = 0;
    uint16_t divisor_during = 0;
    m.run([&] {
        vector_before = pc::get_vector(8);
        fli::reset_player_state();
        // Leaving here keeps divisor_during at 0, so the check for 4242h after the run fails.
        if (!fli::enter_graphics()) return 1;
        vector_during = pc::get_vector(8);
        divisor_during = m.state().pit.ch[0].reload;
        uint32_t ticks0 = fli::read_tick_count();
        uint64_t t0 = pc::machine_time_ns();
        while (pc::machine_time_ns() - t0 < 1'000'000'000ull) fli::wait_retrace();
        EXPECT_NEAR(70.3, fli::read_tick_count() - ticks0, 1.5);
        fli::leave_graphics();
        vector_after = pc::get_vector(8);
        return 0;
    });
    EXPECT_NE(vector_before, vector_during);
    EXPECT_EQ(0x4242, divisor_during);
    EXPECT_EQ(vector_before, vector_after);
    EXPECT_EQ(0xFFFF, m.state().pit.ch[0].reload);
}

TEST_F(Player, TheDosClockFallsBehindWhileItPlays) {
    write_bytes(dir + "/SLOW.FLI", animation({1, 2}, 70));
    pc::testing::Options options;
    options.directory = dir;
    options.keys = "{wait 10000}{Esc}";
    pc::testing::Machine m(options);
    double seconds = 0, ticks = 0;
    m.run([&] {
        uint32_t ticks0 = pc::bios_ticks();
        uint64_t t0 = pc::machine_time_ns();
        int status = fli::player_main("SLOW.FLI");
        seconds = double(pc::machine_time_ns() - t0) / 1e9;
        ticks = double(pc::bios_ticks() - ticks0);
        return status;
    });
    // Ten seconds give about 176 ticks, where one tick more or less moves the rate by only 0.1.
    // The margin of 0.2 around 17.6 still keeps 18.2 out.
    ASSERT_GT(seconds, 9.5);
    // The system's own handler sees every fourth of 70.3 ticks a second, not 18.2.
    EXPECT_NEAR(70.34 / 4, ticks / seconds, 0.2);
}

TEST(PlayerVga, NoMode13hIsAFailureThatRestoresNothing) {
    // The test replaces interrupt 10h and doesn't put it back, so it needs a machine of its own.
    pc::testing::Machine m;
    int status = m.run([] {
        // A video BIOS that does nothing: the mode read back is not 13h.
        pc::set_vector(0x10, pc::handler_address([] {}));
        return fli::player_main("A.FLI");
    });
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, m.console_output().find("Couldn't get a 320x200 256 color VGA screen\r\n"));
}

}  // namespace
