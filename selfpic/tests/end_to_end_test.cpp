// glomba.042 under pcrun as the shell starts it ("/fad"), headless in
// machine time: five seconds in, the picture is on the screen exactly, in
// its palette's top six bits; the key ends it with its character code and
// the program leaves text mode behind.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/selfpicgen/indexed_png.h"

namespace {


uint8_t dac_shown(uint8_t component) {
    const uint8_t dac = component >> 2;
    return uint8_t(dac << 2 | dac >> 4);
}

TEST(SelfpicUnderPcrun, ShowsThePictureFadedInAndEndsWithTheKeyInTextMode) {
    static selfpicgen::IndexedPicture art;
    std::string error;
    ASSERT_TRUE(selfpicgen::read_indexed_png(std::string(SOURCE_DIR) + "/assets/selfpic/selfpic.png", art, error)) << error;

    const pc::testing::TempDir dir("selfpic_e2e");
    const std::string keys = "{wait 5000}{snap " + dir.file("pic.png") + "}x";
    const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 60 --keys " + dir.write("keys", keys) +
                                            " --snapshot " + dir.file("end.png") + " " + MAGAZINE_DIR +
                                            "/glomba.042 /fad");
    EXPECT_EQ(run.code, 'x') << run.output;

    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("pic.png"), w, h, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* want = art.palette[art.pixels[y][x]];
            const uint8_t* got = &rgb[size_t(y * 640 + x) * 3];
            for (int c = 0; c < 3; ++c) wrong += got[c] != dac_shown(want[c]);
        }
    EXPECT_EQ(wrong, 0);

    ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("end.png"), w, h, rgb));
    EXPECT_EQ(w, 720) << "80 x 25 text mode at the end";
    EXPECT_EQ(h, 400);
}

// --dac-log shows each step of the fades that no snapshot catches: the
// brightest colour of the picture rises from black in many steps to its own
// value, and falls back to black before text mode.
TEST(SelfpicUnderPcrun, TheDacLogShowsEachStepOfTheFades) {
    static selfpicgen::IndexedPicture art;
    std::string error;
    ASSERT_TRUE(selfpicgen::read_indexed_png(std::string(SOURCE_DIR) + "/assets/selfpic/selfpic.png", art, error)) << error;
    int brightest = 0;
    auto sum = [&](int i) { return art.palette[i][0] + art.palette[i][1] + art.palette[i][2]; };
    for (int i = 0; i < 16; ++i)
        if (sum(i) > sum(brightest)) brightest = i;

    const pc::testing::TempDir dir("selfpic_dac");
    const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 60 --keys " +
                                            dir.write("keys", "{wait 5000}x") + " --dac-log " + dir.file("dac.log") +
                                            " " + MAGAZINE_DIR + "/glomba.042 /fad");
    EXPECT_EQ(run.code, 'x') << run.output;
    std::istringstream log(pc::testing::read_file(dir.file("dac.log")));
    struct Line {
        unsigned long long us;
        int red, green, blue;
    };
    std::vector<Line> seen;  // the brightest colour's register
    unsigned long long us, last_us = 0;
    int reg, r, g, b, lines = 0;
    while (log >> us >> reg >> r >> g >> b) {
        ++lines;
        ASSERT_GE(us, last_us) << "line " << lines;
        ASSERT_TRUE(reg >= 0 && reg < 256 && r >= 0 && r < 64 && g >= 0 && g < 64 && b >= 0 && b < 64);
        last_us = us;
        if (reg == brightest) seen.push_back({us, r, g, b});
    }
    ASSERT_TRUE(log.eof()) << "a malformed line after line " << lines;
    const int target = art.palette[brightest][1] >> 2;  // green, in the DAC's six bits
    size_t peak = 0;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i].green > seen[peak].green) peak = i;
    ASSERT_EQ(seen[peak].green, target);
    int rises = 0, falls = 0;
    for (size_t i = 1; i <= peak; ++i) {
        EXPECT_GE(seen[i].green, seen[i - 1].green) << i;
        rises += seen[i].green > seen[i - 1].green;
    }
    size_t black = peak;
    while (black < seen.size() && seen[black].green != 0) ++black;
    ASSERT_LT(black, seen.size()) << "faded out to black";
    for (size_t i = peak + 1; i <= black; ++i) {
        EXPECT_LE(seen[i].green, seen[i - 1].green) << i;
        falls += seen[i].green < seen[i - 1].green;
    }
    EXPECT_GE(rises, target / 2);
    EXPECT_GE(falls, target / 2);
    EXPECT_GT(seen[peak].us, seen[0].us) << "the steps come one after another in machine time";
}

}  // namespace
