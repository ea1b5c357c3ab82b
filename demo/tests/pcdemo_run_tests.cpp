// pcdemo end to end under pcrun: its screens, keys and clock, and that a
// run in machine time gives the same pictures byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        char name[] = "/tmp/pcdemo_test_XXXXXX";
        // mkdtemp fills in the X's in place, so the name has to be a writable array.
        path = mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that is missing gives an empty string, so callers check sizes before indexing.
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// Runs pcdemo headless in machine time with a key script; returns the exit code.
int run_demo(const TempDir& d, const std::string& keys, const std::string& extra = "") {
    {
        // The stream is closed at the end of the statement, so the script is on disk before pcrun
        // starts.
        std::ofstream(d / "keys") << keys;
    }
    const std::string cmd = std::string(BUILD_DIR) + "/pcrun --headless --virtual-time --timeout 30 --clock 12:00:00 --keys " +
                            (d / "keys") + " " + extra + " " + PCDEMO + " > " + (d / "out") + " 2>&1";
    const int status = std::system(cmd.c_str());
    // -1 stands for a shell that could not be started or did not exit normally, so it never equals
    // the expected 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A dump holds two bytes a cell, character then attribute, in rows of 80: column 76 of row 0 is at
// byte 152, its attribute at 153.
char cell(const std::string& dump, int column, int row) { return dump[size_t((row * 80 + column) * 2)]; }
uint8_t attr(const std::string& dump, int column, int row) { return uint8_t(dump[size_t((row * 80 + column) * 2 + 1)]); }

uint32_t png_width(const std::string& png) {
    // A PNG's width is big-endian at bytes 16 to 19, after the signature and the first chunk's
    // length and type.
    return png.size() < 24 ? 0 : uint32_t(uint8_t(png[16])) << 24 | uint8_t(png[17]) << 16 | uint8_t(png[18]) << 8 | uint8_t(png[19]);
}

TEST(Pcdemo, TextScreenShowsTheRunningClockUntilEsc) {
    TempDir d;
    const std::string keys = "{wait 500}{text " + (d / "t0") + "}{wait 2000}{text " + (d / "t2") + "}{Esc}";
    EXPECT_EQ(run_demo(d, keys, "--dump-text " + (d / "end")), 0) << read_file(d / "out");
    const std::string t0 = read_file(d / "t0"), t2 = read_file(d / "t2");
    // 80 x 25 cells of two bytes; the checks below index into the dump, so a wrong size has to
    // stop the test.
    ASSERT_EQ(t0.size(), 4000u);
    ASSERT_EQ(t2.size(), 4000u);
    // Byte 140 is column 70, and 16 bytes are the eight cells of 12:00:00. The literals are split
    // because a digit after \x1e would be read as part of the escape.
    EXPECT_EQ(t0.substr(140, 16), std::string("1\x1e" "2\x1e" ":\x1e" "0\x1e" "0\x1e" ":\x1e" "0\x1e" "0\x1e"));
    EXPECT_EQ(cell(t2, 76, 0), '0');
    // 500 + 2000 ms of waiting puts the clock at 12:00:02.
    EXPECT_EQ(cell(t2, 77, 0), '2');
    EXPECT_EQ(uint8_t(cell(t0, 4, 2)), 0xC9);            // the double box
    EXPECT_EQ(uint8_t(cell(t0, 20, 16)), 0x86);          // å
    // 0x9E is the clock's 0x1E with the blink bit, 0x80, set.
    EXPECT_EQ(attr(t0, 13, 19), 0x9E);                   // the blinking line
    EXPECT_EQ(read_file(d / "end").substr(0, 2), " \x07");  // ends in a cleared text mode
}

TEST(Pcdemo, AnyKeyButEscTogglesBetweenTextScreenAndPicture) {
    TempDir d;
    // The snapshots' widths tell the two screens apart; z goes back to the picture, so Esc is
    // tried from there too.
    const std::string keys = "x{wait 100}{snap " + (d / "pic.png") + "}y{wait 100}{snap " + (d / "text.png") +
                             "}{text " + (d / "t") + "}z{wait 100}{Esc}";
    EXPECT_EQ(run_demo(d, keys), 0) << read_file(d / "out");
    EXPECT_EQ(png_width(read_file(d / "pic.png")), 320u);
    EXPECT_EQ(png_width(read_file(d / "text.png")), 720u);
    EXPECT_EQ(uint8_t(cell(read_file(d / "t"), 4, 2)), 0xC9);
}

TEST(Pcdemo, SameKeysSameClockSamePicturesByteForByte) {
    TempDir a, b;
    // The scripts differ only in their output paths; keys and waits are the same.
    auto keys = [](const TempDir& d) {
        return "{wait 1500}{snap " + (d / "text.png") + "}x{wait 700}{snap " + (d / "pic.png") + "}{Esc}";
    };
    ASSERT_EQ(run_demo(a, keys(a), "--snapshot " + (a / "end.png")), 0);
    ASSERT_EQ(run_demo(b, keys(b), "--snapshot " + (b / "end.png")), 0);
    for (const char* f : {"text.png", "pic.png", "end.png"}) {
        const std::string x = read_file(a / f), y = read_file(b / f);
        // Two missing files would compare equal.
        EXPECT_FALSE(x.empty()) << f;
        // Comparing inside EXPECT_TRUE keeps the binary contents out of a failure message.
        EXPECT_TRUE(x == y) << f << " differs between two runs";
    }
}

}  // namespace
