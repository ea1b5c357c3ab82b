// PENTCALC.EXE end to end under pcrun: a calculation from typed keys, a
// fatal fault, and the jingle as a WAV recording hears it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "machine/test_support.h"

namespace {

using pc::testing::PcrunResult;
using pc::testing::read_file;
using pc::testing::TempDir;

// The key script becomes a file in the test's folder and is passed by path. The extra options
// stand before the program's path, so pcrun takes them as its own.
PcrunResult pentcalc(const TempDir& folder, const std::string& keys, const std::string& options = "") {
    return pc::testing::run_pcrun("--headless --virtual-time --timeout 60 --keys " + folder.write("keys.txt", keys) +
                                  " " + options + " " + MAGAZINE_DIR + "/PENTCALC.EXE");
}

// Rows count from 1, and each cell is two bytes with the character first. Row 12 therefore starts
// at byte 11 * 160 = 1760. The dump's size has to be checked before the call, since nothing here
// tests the index.
std::string row_of(const std::string& dump, int row) {
    std::string s;
    for (int column = 0; column < 80; ++column) s += dump[size_t((row - 1) * 160 + column * 2)];
    return s;
}

TEST(PentcalcRun, ACalculationFromTypedKeys) {
    TempDir folder("pentcalc");
    PcrunResult r = pentcalc(folder, "x6/2{Enter}x", "--dump-text " + folder.file("screen.bin"));
    EXPECT_EQ(r.code, 0) << r.output;
    // 6/2 is 3, and the calculator's mistake for a division multiplies by three, hence 9.00,
    // padded to eight characters.
    EXPECT_NE(r.output.find("6/2\r\n\r\naaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ-->     9.00\r\n"), std::string::npos)
        << r.output;
    std::string screen = read_file(folder.file("screen.bin"));
    ASSERT_EQ(screen.size(), 4000u);
    EXPECT_EQ(row_of(screen, 12).substr(9, 16), "iNPuTh NuMbAh'#1");
    EXPECT_EQ(row_of(screen, 13).substr(19, 14), " iTs liKE dIZ ");
    EXPECT_EQ(row_of(screen, 14).substr(0, 4), "6/2 ");
    EXPECT_EQ(row_of(screen, 16).substr(0, 10), "aaaaaAaaaA");
}

// The fault is raised by the division itself and checked before the multiplication by three, so
// the error text takes the place of a result.
TEST(PentcalcRun, DivisionByZeroEndsWithTheFloatingPointErrorAndStatus3) {
    TempDir folder("pentcalc");
    PcrunResult r = pentcalc(folder, "x5/0{Enter}");
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.output.find("Floating point error: Divide by 0.\r\nAbnormal program termination\r\n"),
              std::string::npos)
        << r.output;
}

// 16-bit mono samples of a WAV file with a plain 44-byte header.
std::vector<int16_t> wav_samples(const std::string& path) {
    std::string data = read_file(path);
    std::vector<int16_t> samples;
    // Without this check the unsigned subtraction below would wrap round to a huge sample count.
    if (data.size() < 44) return samples;
    samples.resize((data.size() - 44) / 2);
    std::memcpy(samples.data(), data.data() + 44, samples.size() * 2);
    return samples;
}

// Frequency of a square wave from its sign changes between two sample indices.
double frequency(const std::vector<int16_t>& s, size_t from, size_t to) {
    int changes = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i] > 0) != (s[i - 1] > 0)) ++changes;
    // A square wave changes sign twice per cycle: 78 changes in a 390 ms window are 39 cycles, or
    // 100 Hz. The divisor is the full window even when the samples end early, so a recording cut
    // short reads too low.
    return changes / 2.0 / (double(to - from) / 44100.0);
}

// Silence means a constant level, not necessarily zero. A range that is empty or starts past the
// last sample counts as silent.
bool silent(const std::vector<int16_t>& s, size_t from, size_t to) {
    for (size_t i = from; i < to && i < s.size(); ++i)
        if (s[i] != s[from]) return false;
    return true;
}

TEST(PentcalcRun, TheRecordingHoldsTheJingleAndTheTitleTones) {
    TempDir folder("pentcalc");
    PcrunResult r = pentcalc(folder, "{wait 5000}x1+1{Enter}x", "--record-audio " + folder.file("sound.wav"));
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<int16_t> s = wav_samples(folder.file("sound.wav"));
    // The first sample that differs from the opening level marks the start of the jingle, and all
    // tone positions count from it. A flat recording leaves the index at the end.
    size_t start = 0;
    while (start < s.size() && s[start] == s[0]) ++start;
    ASSERT_LT(start, 44100u / 10) << "the jingle starts at once";
    struct Tone {
        double hz;
        int ms;
    };
    // A frequency of 0 stands for a pause. The entries add up to 4550 ms, which fits within the
    // wait of 5000 at the head of the key script.
    const Tone heard[] = {{100, 400}, {200, 400}, {300, 400}, {400, 300}, {500, 200}, {600, 100}, {700, 75},
                          {800, 50},  {600, 25},  {0, 1000},  {500, 400}, {900, 700}, {0, 500}};
    double at_ms = 0;
    for (const Tone& t : heard) {
        // The middle of each tone, 5 ms clear of its ends.
        size_t from = start + size_t((at_ms + 5) * 44.1), to = start + size_t((at_ms + t.ms - 5) * 44.1);
        // The fixed 25 Hz allows for coarse counting in short windows. The 25 ms tone leaves only
        // 15 ms to measure, where one sign change more or less shifts the result by about 33 Hz;
        // its tolerance is 85 Hz.
        if (t.hz == 0) EXPECT_TRUE(silent(s, from, to)) << "at " << at_ms << " ms";
        else EXPECT_NEAR(frequency(s, from, to), t.hz, t.hz * 0.1 + 25) << "at " << at_ms << " ms";
        at_ms += t.ms;
    }
}

}  // namespace
