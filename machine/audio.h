// Sound output: the machine's audio events turned into samples. The PC
// speaker is a square wave at PIT channel 2's frequency while port 61h
// gates it on.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>
#include <vector>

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

// A WAV file (44.1 kHz, 16-bit, mono) written as samples come.
class WavWriter {
public:
    bool open(const std::string& path);
    void write(const std::vector<int16_t>& samples);
    void close();  // fixes the header sizes
    ~WavWriter();

private:
    void* file_ = nullptr;
    uint32_t samples_ = 0;
};

}  // namespace pc
