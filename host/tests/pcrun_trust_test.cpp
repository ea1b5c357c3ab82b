// The host trusts nothing a program writes into the shared state: a program
// that writes hostile values there (event times, ring indices, sizes, mode
// numbers, the stop request) leaves the host well, its outputs bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/held_pcrun.h"

namespace {

using pc::testing::run_held_pcrun;
using pc::testing::TempDir;

TEST(PcrunTrust, HostileSharedStateLeavesTheHostWell) {
    struct Case {
        const char* how;
        const char* time;  // virtual or real time
        int code;
    } cases[] = {
        {"times", "--virtual-time", 7}, {"times", "", 7},         {"clock", "--virtual-time", 7},
        {"clock", "", 7},               {"music", "--virtual-time", 7}, {"rings", "--virtual-time", 7},
        {"mode", "--virtual-time", 7},  {"mode13", "--virtual-time", 7}, {"stop", "--virtual-time", 0},
        {"kinds", "--virtual-time", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.time);
        // In real time the limit is wall-clock time, which a busy host can
        // spend before the program has even started: there it is generous.
        const int timeout = *c.time ? 5 : 60;
        // At most the run's machine time, and the header.
        const size_t longest_wav = 44 + 2 * 44100 * size_t(timeout);
        TempDir d("pctrust");
        const auto run = run_held_pcrun(std::string("--headless ") + c.time + " --timeout " + std::to_string(timeout) +
                                        " --record-audio " +
                                        d.file("a.wav") + " --snapshot " + d.file("s.png") + " --dump-text " +
                                        d.file("t.bin") + " " + HOSTILE_PROGRAM + " " + c.how);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_EQ(run.output.find("signal"), std::string::npos) << run.output;
        const std::vector<uint8_t> wav = pc::testing::read_bytes(d.file("a.wav"));
        EXPECT_GE(wav.size(), 44u);
        EXPECT_LE(wav.size(), longest_wav);
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(pc::testing::read_png_rgb(d.file("s.png"), width, height, rgb));
        EXPECT_LE(width * height, 720 * 480);
        EXPECT_FALSE(d.read("t.bin").empty());
    }
}

}  // namespace
