// The PC speaker as samples, and a WAV file to keep them in.
//
// Sample n stands for machine time n / 44100 s. An event at time t takes
// effect from the first sample at or after t, so a tone's length in samples
// follows from machine time alone, whatever the pieces the host renders in.
// The square wave is made with an integer phase (the position within the
// period, in 1/44100 steps of the period): exact and the same on every run.
#include "machine/audio.h"

#include <errno.h>

#include <cstdio>

namespace pc {

namespace {

constexpr int16_t amplitude = 8000;

// First sample at or after `t_ns`.
uint64_t sample_at(uint64_t t_ns) {
    return uint64_t(((unsigned __int128)t_ns * audio_rate + 999'999'999) / 1'000'000'000);
}

void put_u16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
    put_u16(p, v);
    put_u16(p + 2, v >> 16);
}

}  // namespace

void SpeakerSynth::event(const AudioEvent& e) {
    if (e.kind == audio_speaker) pending_.push_back({e.time_ns, e.speaker_hz});
}

void SpeakerSynth::render_until(uint64_t until_ns, std::vector<int16_t>& out) {
    const uint64_t end = sample_at(until_ns);
    size_t next_event = 0;
    while (rendered_samples_ < end) {
        while (next_event < pending_.size() && sample_at(pending_[next_event].t) <= rendered_samples_) {
            const uint32_t hz = pending_[next_event].hz;
            if (hz != hz_) phase_ = 0;  // the counter starts its period afresh
            hz_ = hz;
            ++next_event;
        }
        uint64_t stop = end;
        if (next_event < pending_.size()) {
            const uint64_t change = sample_at(pending_[next_event].t);
            if (change < stop) stop = change;
        }
        // Frequencies the sample rate cannot carry (above 22050 Hz) are
        // inaudible anyway; they play as silence rather than as aliases.
        const bool audible = hz_ != 0 && hz_ <= uint32_t(audio_rate / 2);
        uint64_t phase = uint64_t(phase_);
        for (; rendered_samples_ < stop; ++rendered_samples_) {
            if (!audible) {
                out.push_back(0);
                continue;
            }
            out.push_back(phase < uint64_t(audio_rate / 2) ? amplitude : int16_t(-amplitude));
            phase = (phase + hz_) % audio_rate;
        }
        phase_ = double(phase);
    }
    // Events that took effect are done with; keep the rest for later calls.
    while (next_event < pending_.size() && sample_at(pending_[next_event].t) <= rendered_samples_) {
        if (pending_[next_event].hz != hz_) phase_ = 0;
        hz_ = pending_[next_event].hz;
        ++next_event;
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(next_event));
}

bool WavWriter::open(const std::string& path) {
    atomic_abandon(file_);
    samples_ = 0;
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    put_u32(header + 16, 16);              // format chunk size
    put_u16(header + 20, 1);               // PCM
    put_u16(header + 22, 1);               // mono
    put_u32(header + 24, audio_rate);
    put_u32(header + 28, audio_rate * 2);  // bytes a second
    put_u16(header + 32, 2);               // bytes a frame
    put_u16(header + 34, 16);              // bits a sample
    header[36] = 'd', header[37] = 'a', header[38] = 't', header[39] = 'a';
    if (atomic_open(file_, path) && atomic_write(file_, header, sizeof header)) return true;
    atomic_abandon(file_);
    return false;
}

void WavWriter::write(const std::vector<int16_t>& samples) {
    if (!file_.file) return;
    uint8_t buffer[4096];
    size_t i = 0;
    while (i < samples.size() && samples_ < max_samples) {
        size_t n = 0;
        for (; n < sizeof buffer / 2 && i < samples.size() && samples_ < max_samples; ++n, ++i, ++samples_)
            put_u16(buffer + n * 2, uint16_t(samples[i]));
        atomic_write(file_, buffer, n * 2);
    }
}

bool WavWriter::close() {
    if (!file_.file) return file_.error == 0;
    uint8_t size[4];
    put_u32(size, 36 + samples_ * 2);
    if (std::fseek(file_.file, 4, SEEK_SET) != 0 && file_.error == 0) file_.error = errno;
    atomic_write(file_, size, 4);
    put_u32(size, samples_ * 2);
    if (std::fseek(file_.file, 40, SEEK_SET) != 0 && file_.error == 0) file_.error = errno;
    atomic_write(file_, size, 4);
    return atomic_commit(file_);
}

WavWriter::~WavWriter() { close(); }

}  // namespace pc
