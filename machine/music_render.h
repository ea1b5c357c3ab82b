// The sound kit's music as samples: the module in the shared music area
// rendered with libopenmpt at audio_rate, looping, from a music-start event
// to the next music-stop event. Used by the host only.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <vector>

#include "machine/state.h"

struct openmpt_module;

namespace pc {

// Loads `size` bytes of a module for endless playback; nullptr when
// libopenmpt cannot read it.
openmpt_module* open_module(const uint8_t* data, uint32_t size);
void close_module(openmpt_module* module);
// The module a program put in the shared music area: its size read once and
// bounded, its bytes copied out before libopenmpt reads them, so that a
// program changing them meanwhile cannot lead the reader astray.
openmpt_module* open_shared_music(const SharedState& state);
// Adds `count` samples of the module to `out` (mono, 16-bit, clamped).
void mix_module(openmpt_module* module, int rate, int16_t* out, size_t count);

// The music in machine time, for recordings: sample n is machine time
// n / audio_rate, as for SpeakerSynth, so both add up sample for sample.
class MusicSynth {
public:
    ~MusicSynth();
    // Renders up to the event's time, then applies it (start or stop).
    void event(const AudioEvent& e, const SharedState& state, std::vector<int16_t>& out);
    // Adds the music from the last rendered time up to `until_ns` to the
    // last samples of `out`, which hold the speaker for the same stretch.
    void mix_until(uint64_t until_ns, std::vector<int16_t>& out);

private:
    openmpt_module* module_ = nullptr;
    uint64_t rendered_samples_ = 0;
};

}  // namespace pc
