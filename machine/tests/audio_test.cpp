// The speaker's square wave in machine time, and the WAV file it goes to.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/audio.h"

namespace pc {
namespace {

// Checks that speaker events stamped in nanoseconds become exact 44100 Hz samples, and that the
// WAV writer stores samples behind a correct header. The synth tests queue events, render up to a
// time and compare sample counts, levels and sign changes with values worked out by hand. The
// writer tests go through a real file in the temp directory, which is read back as bytes and
// decoded by the small little-endian helpers.
constexpr uint64_t ms = 1'000'000;

std::vector<int16_t> play(const std::vector<AudioEvent>& events, uint64_t until_ns) {
    SpeakerSynth synth;
    for (const AudioEvent& e : events) synth.event(e);
    std::vector<int16_t> out;
    synth.render_until(until_ns, out);
    return out;
}

// Compares neighbours within [from, to), so a change on entering the range is not counted. Zero
// counts as not positive: a step from 0 to -8000 is no change.
int sign_changes(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i] > 0) != (s[i - 1] > 0);
    return n;
}

TEST(SpeakerSynth, ToneOf440HzFor100msIsExact) {
    std::vector<int16_t> s = play({{0, 440, 0}, {100 * ms, 0, 0}}, 200 * ms);
    ASSERT_EQ(s.size(), 8820u);
    int high = 0, low = 0;
    for (size_t i = 0; i < 4410; ++i) {
        ASSERT_TRUE(s[i] == 8000 || s[i] == -8000) << i;
        (s[i] > 0 ? high : low)++;
    }
    // 44 whole periods: 88 half periods, so 87 changes inside the tone; the
    // phase is exact, each half period 2205/44 samples long.
    EXPECT_EQ(sign_changes(s, 0, 4410), 87);
    // Sample i is at phase 22i/2205 of a period. Over 2205 samples each residue occurs once, 1103
    // in the first half and 1102 in the second; the tone holds two such runs.
    EXPECT_EQ(high, 2206);
    EXPECT_EQ(low, 2204);
    for (size_t i = 4410; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(SpeakerSynth, FrequencyAndLengthFromMachineTime) {
    struct Case {
        uint32_t hz;
        uint64_t start_ns, stop_ns;
        size_t first, count;  // samples of the tone
        int changes;          // sign changes inside it
    };
    // The beep's 215th change would fall at sample 5291.02, just past its last sample, 5291, hence
    // 214. Sample 2 is at 45351.5 ns, so a stop at 45352 still lets it sound.
    const Case cases[] = {
        {1000, 0, 1000 * ms, 0, 44100, 1999},
        {896, 0, 120 * ms, 0, 5292, 214},          // the BIOS beep: 107.52 periods
        {100, 10 * ms, 30 * ms, 441, 882, 3},      // 2 periods, starting at sample 441
        {440, 1, 22'676, 1, 1, 0},                 // an event takes effect at the next sample
        {440, 22'675, 22'676, 1, 1, 0},            // sample 1 is at 22675.7 ns
        {440, 22'676, 45'352, 2, 1, 0},
    };
    for (const Case& c : cases) {
        // The extra 10 ms puts silence after the tone, so the scan below finds its end within the
        // buffer.
        std::vector<int16_t> s = play({{c.start_ns, c.hz, 0}, {c.stop_ns, 0, 0}}, c.stop_ns + 10 * ms);
        size_t first = 0;
        while (first < s.size() && s[first] == 0) ++first;
        size_t end = first;
        while (end < s.size() && s[end] != 0) ++end;
        EXPECT_EQ(first, c.first) << c.hz << " Hz from " << c.start_ns;
        EXPECT_EQ(end - first, c.count) << c.hz << " Hz from " << c.start_ns;
        EXPECT_EQ(sign_changes(s, first, end), c.changes) << c.hz << " Hz from " << c.start_ns;
    }
}

TEST(SpeakerSynth, RenderingInPiecesGivesTheSameSamples) {
    const std::vector<AudioEvent> events = {{3 * ms, 523, 0}, {57 * ms, 659, 0}, {91 * ms, 0, 0},
                                            {95 * ms, 784, 0}, {140 * ms, 0, 0}};
    const std::vector<int16_t> whole = play(events, 150 * ms);
    SpeakerSynth synth;
    std::vector<int16_t> pieces;
    size_t next = 0;
    // The step is no whole number of samples, so pieces end between samples. It is shorter than
    // the 2 ms lead, so each event is queued before rendering reaches its time.
    for (uint64_t t = 0; t < 150 * ms; t += 1'234'567) {
        // Events arrive as the program makes them, a little before the host renders.
        while (next < events.size() && events[next].time_ns <= t + 2 * ms) synth.event(events[next++]);
        synth.render_until(t, pieces);
    }
    while (next < events.size()) synth.event(events[next++]);
    // The loop's last piece ends near 149.38 ms; this renders the rest.
    synth.render_until(150 * ms, pieces);
    EXPECT_EQ(pieces, whole);
}

TEST(SpeakerSynth, SilentWhenOffOrAboveWhatTheRateCarries) {
    // 22051 is just above half the sample rate, 22050.
    for (uint32_t hz : {0u, 22051u, 1193182u}) {
        std::vector<int16_t> s = play({{0, hz, 0}}, 10 * ms);
        ASSERT_EQ(s.size(), 441u);
        for (int16_t v : s) ASSERT_EQ(v, 0) << hz;
    }
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened first, since shifting it as an int could reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Gives an empty vector when the file cannot be opened, which the callers' size checks catch
// before they index into it.
std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> b;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back(uint8_t(c));
    std::fclose(f);
    return b;
}

TEST(WavWriter, HeaderSizesFixedAtClose) {
    const std::string path = ::testing::TempDir() + "audio_test.wav";
    {
        WavWriter w;
        ASSERT_TRUE(w.open(path));
        w.write({1000, -2, 0});
        w.write(std::vector<int16_t>(997, -8000));
        w.close();
        w.close();  // a second close changes nothing
    }
    std::vector<uint8_t> b = read_file(path);
    std::remove(path.c_str());
    ASSERT_EQ(b.size(), 44u + 2000u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(b, 4), 36u + 2000u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1);  // PCM
    EXPECT_EQ(u16(b, 22), 1);  // mono
    EXPECT_EQ(u32(b, 24), 44100u);
    EXPECT_EQ(u32(b, 28), 88200u);
    EXPECT_EQ(u16(b, 32), 2);
    EXPECT_EQ(u16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(u32(b, 40), 2000u);
    EXPECT_EQ(int16_t(u16(b, 44)), 1000);
    EXPECT_EQ(int16_t(u16(b, 46)), -2);
    // The last of 1000 samples: 44 + 2 * 999 = 2042.
    EXPECT_EQ(int16_t(u16(b, 2042)), -8000);
}

TEST(WavWriter, DestructorClosesAndBadPathFails) {
    const std::string path = ::testing::TempDir() + "audio_test2.wav";
    {
        WavWriter w;
        ASSERT_TRUE(w.open(path));
        w.write({5, 6});
    }
    // No close() was called, so the sizes read here depend on the destructor having run at the end
    // of the block.
    std::vector<uint8_t> b = read_file(path);
    std::remove(path.c_str());
    ASSERT_EQ(b.size(), 48u);
    EXPECT_EQ(u32(b, 40), 4u);
    WavWriter bad;
    EXPECT_FALSE(bad.open("/nonexistent-dir/x.wav"));
    bad.write({1, 2, 3});  // harmless when not open
}

}  // namespace
}  // namespace pc
