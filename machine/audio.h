// Sound output: the machine's audio events turned into samples. The PC
// speaker is a square wave at PIT channel 2's frequency while port 61h
// gates it on.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>
#include <vector>

#include "machine/atomic_file.h"
#include "machine/state.h"

namespace pc {

constexpr int audio_rate = 44100;

// Turns a time-ordered stream of events into 16-bit mono samples at
// audio_rate, in machine time. Feed events as they come; take samples up
// to a machine time.
class SpeakerSynth {
public:
    void event(const AudioEvent& e);
    // Appends the samples from the last rendered time up to `until_ns`.
    void render_until(uint64_t until_ns, std::vector<int16_t>& out);

private:
    struct Pending { uint64_t t; uint32_t hz; };
    std::vector<Pending> pending_;
    uint64_t rendered_samples_ = 0;
    uint32_t hz_ = 0;
    double phase_ = 0;
};

// A WAV file (44.1 kHz, 16-bit, mono) written as samples come, under a
// temporary name until the close, which fixes the header's sizes and gives
// the file its name: a recording that could not be written whole leaves no
// file.
class WavWriter {
public:
    bool open(const std::string& path);
    void write(const std::vector<int16_t>& samples);
    bool close();  // false when any write, the close or the rename failed
    ~WavWriter();
    // "cannot write PATH: REASON" after a failed open or close.
    std::string failure() const { return atomic_failure(file_); }
    const std::string& temporary_name() const { return file_.temp; }
    // The header's sizes are 32 bits: a file holds at most this many samples.
    static constexpr uint32_t max_samples = 0x7FFFFFE0;  // 36 + 2 * max_samples fits too
    bool full() const { return samples_ >= max_samples; }

private:
    AtomicFile file_;
    uint32_t samples_ = 0;
};

}  // namespace pc
