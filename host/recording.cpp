/*
 * Turns timed audio events into one continuous stream of samples. Each event first has its time
 * forced into order, then the sound is rendered up to that time, so rendered_ns and last_event_ns
 * only move forward. Every piece goes to the WAV file and, when set, to the second taker.
 */
#include "host/recording.h"

namespace pc::host {

namespace {

constexpr uint64_t piece_ns = 1'000'000'000;

uint64_t bounded(uint64_t t, uint64_t low, uint64_t high) { return t < low ? low : t > high ? high : t; }

}  // namespace

bool recording_open(Recording& r, const std::string& path, uint64_t end_ns) {
    r.end_ns = end_ns ? end_ns : UINT64_MAX;
    return r.wav.open(path);
}

void record_until(Recording& r, uint64_t until_ns) {
    if (until_ns > r.end_ns) until_ns = r.end_ns;
    while (r.rendered_ns < until_ns && !r.wav.full()) {
        // The loop condition keeps this subtraction from wrapping. 2.5 s left to render becomes
        // pieces of 1, 1 and 0.5 s.
        const uint64_t to = until_ns - r.rendered_ns > piece_ns ? r.rendered_ns + piece_ns : until_ns;
        r.samples.clear();
        r.speaker.render_until(to, r.samples);
        r.music.mix_until(to, r.samples);
        r.wav.write(r.samples);
        if (r.also) r.also(r.samples);
        r.rendered_ns = to;
    }
}

void record_event(Recording& r, const AudioEvent& event, uint64_t now_ns, const SharedState& state) {
    AudioEvent e = event;
    e.time_ns = bounded(e.time_ns, r.last_event_ns, now_ns < r.end_ns ? now_ns : r.end_ns);
    // With the last event at 500, now_ns at 400 and an event at 600, the bound above gives 400;
    // this raises it to 500.
    if (e.time_ns < r.last_event_ns) e.time_ns = r.last_event_ns;  // now_ns behind the last event
    r.last_event_ns = e.time_ns;
    r.speaker.event(e);
    record_until(r, e.time_ns);
    r.samples.clear();
    r.music.event(e, state, r.samples);  // all rendered up to here: only the start or the stop
}

bool recording_close(Recording& r) { return r.wav.close(); }

}  // namespace pc::host
