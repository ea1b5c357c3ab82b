// --record-audio: the run's sound output in a WAV file, in machine time.
// The events come from the program's side of the shared state, so their
// times are bounded here: never before the last event, never after the
// machine time the host has seen nor after the run's machine-time limit,
// and never more than a WAV file holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/audio.h"
#include "machine/music_render.h"
#include "machine/state.h"

namespace pc::host {

struct Recording {
    SpeakerSynth speaker;
    MusicSynth music;
    WavWriter wav;
    uint64_t end_ns = UINT64_MAX;  // the run's machine-time limit
    uint64_t last_event_ns = 0;
    uint64_t rendered_ns = 0;
    std::vector<int16_t> samples;  // one piece, reused
    std::function<void(const std::vector<int16_t>&)> also;  // another taker of the samples (a video)
};

bool recording_open(Recording& r, const std::string& path, uint64_t end_ns);
// Renders the sound up to `until_ns`, in pieces of at most a second.
void record_until(Recording& r, uint64_t until_ns);
// Renders up to the event's time, then applies it. `now_ns` is the machine
// time as the host sees it.
void record_event(Recording& r, const AudioEvent& event, uint64_t now_ns, const SharedState& state);
// False when the file could not be written whole (r.wav.failure() says why).
bool recording_close(Recording& r);

}  // namespace pc::host
