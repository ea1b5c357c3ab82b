// pcrun's options: values of the wrong kind are refused before anything
// runs, with one line on stderr and exit code 2; good values run.
#include <gtest/gtest.h>

#include <string>

#include "machine/test_support.h"

namespace {

using pc::testing::run_pcrun;

// One command line that pcrun must refuse. The arguments go to pcrun as they stand, so a row can
// use either form, a value after a space or after an equals sign.
struct Refused {
    const char* arguments;  // before the program's name
    // Looked for anywhere in the output, so it holds the option's name alone, without the value.
    const char* named;      // what the message must name
};

const Refused refused[] = {
    {"--timeout abc", "--timeout"},
    {"--timeout -1", "--timeout"},
    {"--timeout 1e3", "--timeout"},
    {"--timeout 2.", "--timeout"},
    {"--timeout=", "--timeout"},
    {"--timeout 99999999999", "--timeout"},
    {"--clock 24:00:00", "--clock"},
    {"--clock 12:60:00", "--clock"},
    {"--clock 12:00", "--clock"},
    {"--clock noon", "--clock"},
    {"--sound-card adlib", "--sound-card"},
    {"--sound-card sbpro:220,5,5", "--sound-card"},
    {"--sound-card sb16:2x0,5,1", "--sound-card"},
    {"--sound-card gus:220,5", "--sound-card"},
    {"--sound-card none:220,5,1", "--sound-card"},
    {"--mvsound maybe", "--mvsound"},
    {"--sound-card=", "--sound-card"},
    {"--display svga", "--display"},
    {"--display cga+vesa", "--display"},
    {"--vbe-granularity 2", "--vbe-granularity"},
    {"--vbe-pitch 100", "--vbe-pitch"},
    {"--vbe-modes 101,13", "--vbe-modes"},
    {"--keys=", "--keys"},
    {"--headless=yes", "--headless"},
    {"--no-such-option", "--no-such-option"},
    {"--video-size 640", "--video-size"},
    {"--video-size 641x480", "--video-size"},
    {"--video-size 8x8", "--video-size"},
    {"--video-size 10000x480", "--video-size"},
    {"--video-size -640x480", "--video-size"},
};

// Each row runs with a child program that would end with 3 if it were started. Code 2 therefore
// shows that pcrun stopped at the option: "--clock 24:00:00" must give 2 and a line naming
// --clock, not 3.
TEST(PcrunOptions, RefusesBadValuesWithOneLineAndExitCode2) {
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.arguments);
        const auto run = run_pcrun(std::string("--headless --virtual-time ") + r.arguments + " " + CHILD_PROGRAM + " 3");
        EXPECT_EQ(run.code, 2);
        // Position 0 means the output begins with the prefix. This also rules out empty output,
        // which the newline check below would let through, since npos equals size() - 1 when the
        // size is 0.
        EXPECT_EQ(run.output.find("pcrun: "), 0u) << run.output;
        EXPECT_NE(run.output.find(r.named), std::string::npos) << run.output;
        // The first newline is also the last character, so there is exactly one line.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}

TEST(PcrunOptions, RefusesAnOptionWithoutItsValue) {
    // The option comes last and no program follows, because the next word could be taken as its
    // value.
    for (const char* option : {"--timeout", "--clock", "--sound-card", "--snapshot"}) {
        SCOPED_TRACE(option);
        const auto run = run_pcrun(std::string("--headless ") + option);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.output.find(std::string(option) + " needs"), std::string::npos) << run.output;
    }
}

// The child's own code 3 and empty output together show that the options were accepted without a
// message and the program ran to its end.
TEST(PcrunOptions, TakesGoodValuesInBothForms) {
    for (const char* arguments : {"--timeout 60", "--timeout=2.5", "--timeout 0", "--clock 23:59:59",
                                  "--clock=9:30:00", "--sound-card gus", "--sound-card=none",
                                  "--sound-card sbpro:240,7,3", "--sound-card pas --mvsound no",
                                  "--video-size 320x240", "--quiet",
                                  "--display tseng+vesa --vbe-granularity 4 --vbe-pitch 1024 --vbe-modes 101",
                                  "--display hercules", "--display vesa --vbe-no-winfunc"}) {
        SCOPED_TRACE(arguments);
        const auto run = run_pcrun(std::string("--headless --virtual-time ") + arguments + " " + CHILD_PROGRAM + " 3");
        EXPECT_EQ(run.code, 3) << run.output;
        EXPECT_EQ(run.output, "");
    }
}

TEST(PcrunOptions, HelpListsEveryOptionWithItsValue) {
    const auto run = run_pcrun("--help");
    EXPECT_EQ(run.code, 0);
    // The spaces are part of each match, so moving the help text's columns means changing these
    // strings too. The entry ending in a newline also fixes where its line breaks.
    for (const char* line : {"  --timeout SECONDS    of machine time", "  --clock HH:MM:SS     time of day",
                             "  --sound-card CARD    the machine's sound card", "  --headless           no window",
                             "                       sb10, gus, pas or none, at its usual settings, or as\n",
                             "  --mvsound yes|no     whether the Pro Audio Spectrum's"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line;
}

}  // namespace
