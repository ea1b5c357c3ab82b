// pcdemo end to end under pcrun: its screens, keys and clock, and that a
// run in machine time gives the same pictures byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "machine/test_support.h"

namespace {

using pc::testing::PcrunResult;
using pc::testing::TempDir;

// Runs pcdemo headless in machine time with a key script.
PcrunResult run_demo(const TempDir& d, const std::string& keys, const std::string& extra = "") {
    // The fixed clock and machine time make the screens repeatable. The key script goes through a
    // file, and extra stands before the program's path, among pcrun's own options.
    return pc::testing::run_pcrun("--headless --virtual-time --timeout 30 --clock 12:00:00 --keys " +
                                  d.write("keys", keys) + " " + extra + " " + PCDEMO);
}

// A text dump holds two bytes a cell, row by row: the character, then its attribute.
char cell(const std::string& dump, int column, int row) { return dump[size_t((row * 80 + column) * 2)]; }
uint8_t attr(const std::string& dump, int column, int row) { return uint8_t(dump[size_t((row * 80 + column) * 2 + 1)]); }

uint32_t png_width(const std::string& png) {
    // A PNG's width stands at bytes 16 to 19, high byte first: 00 00 01 40 is 320. The casts keep
    // bytes above 127 from turning negative, and data too short for a header gives 0.
    return png.size() < 24 ? 0 : uint32_t(uint8_t(png[16])) << 24 | uint8_t(png[17]) << 16 | uint8_t(png[18]) << 8 | uint8_t(png[19]);
}

TEST(Pcdemo, TextScreenShowsTheRunningClockUntilEsc) {
    TempDir d("pcdemo_test");
    // The dumps fall 0.5 and 2.5 seconds after a start at 12:00:00, so the clock shows :00 and
    // then :02.
    const std::string keys = "{wait 500}{text " + d.file("t0") + "}{wait 2000}{text " + d.file("t2") + "}{Esc}";
    const PcrunResult r = run_demo(d, keys, "--dump-text " + d.file("end"));
    EXPECT_EQ(r.code, 0) << r.output;
    const std::string t0 = d.read("t0"), t2 = d.read("t2");
    ASSERT_EQ(t0.size(), 4000u);
    ASSERT_EQ(t2.size(), 4000u);
    // The clock begins at column 70, byte 140, and its eight cells take 16 bytes. The literals are
    // split so that a digit isn't read as part of the hex escape before it.
    EXPECT_EQ(t0.substr(140, 16), std::string("1\x1e" "2\x1e" ":\x1e" "0\x1e" "0\x1e" ":\x1e" "0\x1e" "0\x1e"));
    EXPECT_EQ(cell(t2, 76, 0), '0');
    EXPECT_EQ(cell(t2, 77, 0), '2');
    EXPECT_EQ(uint8_t(cell(t0, 4, 2)), 0xC9);            // the double box
    EXPECT_EQ(uint8_t(cell(t0, 20, 16)), 0x86);          // å
    EXPECT_EQ(attr(t0, 13, 19), 0x9E);                   // the blinking line
    EXPECT_EQ(d.read("end").substr(0, 2), " \x07");  // ends in a cleared text mode
}

TEST(Pcdemo, AnyKeyButEscTogglesBetweenTextScreenAndPicture) {
    TempDir d("pcdemo_test");
    // x opens the picture, y returns to the text screen and z opens the picture again, so Esc is
    // tested from there.
    const std::string keys = "x{wait 100}{snap " + d.file("pic.png") + "}y{wait 100}{snap " + d.file("text.png") +
                             "}{text " + d.file("t") + "}z{wait 100}{Esc}";
    const PcrunResult r = run_demo(d, keys);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(png_width(d.read("pic.png")), 320u);
    // 80 columns of nine dots each make 720.
    EXPECT_EQ(png_width(d.read("text.png")), 720u);
    EXPECT_EQ(uint8_t(cell(d.read("t"), 4, 2)), 0xC9);
}

TEST(Pcdemo, SameKeysSameClockSamePicturesByteForByte) {
    TempDir a("pcdemo_test"), b("pcdemo_test");
    // The script names files in its own folder, so each run needs its own.
    auto keys = [](const TempDir& d) {
        // The palette turns once a retrace, so pictures taken after 700 ms match only if both runs
        // counted the same number of frames.
        return "{wait 1500}{snap " + d.file("text.png") + "}x{wait 700}{snap " + d.file("pic.png") + "}{Esc}";
    };
    ASSERT_EQ(run_demo(a, keys(a), "--snapshot " + a.file("end.png")).code, 0);
    ASSERT_EQ(run_demo(b, keys(b), "--snapshot " + b.file("end.png")).code, 0);
    for (const char* f : {"text.png", "pic.png", "end.png"}) {
        const std::string x = a.read(f), y = b.read(f);
        // Two empty strings would compare equal, so this must be checked as well.
        EXPECT_FALSE(x.empty()) << f;
        // EXPECT_TRUE keeps a mismatch from printing the binary data of both pictures.
        EXPECT_TRUE(x == y) << f << " differs between two runs";
    }
}

}  // namespace
