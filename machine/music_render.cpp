// Modules through libopenmpt, mixed into the speaker's samples.
#include "machine/music_render.h"

#include <libopenmpt/libopenmpt.h>

#include "machine/audio.h"

namespace pc {

namespace {

// Puts a full-scale sample of 1.0 at 20000, which leaves some room below 32767 for the speaker.
constexpr float music_amplitude = 20000.0f;
constexpr size_t chunk = 1024;

// Rounds up to the first sample at or after t_ns: 0 ns gives 0, 1 ns gives 1. The product is 128
// bits wide so that long times do not overflow.
uint64_t sample_at(uint64_t t_ns) {
    return uint64_t(((unsigned __int128)t_ns * audio_rate + 999'999'999) / 1'000'000'000);
}

}  // namespace

openmpt_module* open_module(const uint8_t* data, uint32_t size) {
    if (!data || size == 0) return nullptr;
    openmpt_module* module = openmpt_module_create_from_memory2(data, size, nullptr, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr);
    if (module) openmpt_module_set_repeat_count(module, -1);  // background music loops
    return module;
}

openmpt_module* open_shared_music(const SharedState& state) {
    const uint32_t size = read_once(state.music.size);
    if (size == 0 || size > music_capacity) return nullptr;
    // The copy need only last through open_module; libopenmpt does not use the buffer once the
    // module is made.
    const std::vector<uint8_t> copy(state.music.data, state.music.data + size);
    return open_module(copy.data(), size);
}

void close_module(openmpt_module* module) {
    if (module) openmpt_module_destroy(module);
}

void mix_module(openmpt_module* module, int rate, int16_t* out, size_t count) {
    if (!module) return;
    float buffer[chunk];
    while (count > 0) {
        const size_t n = count < chunk ? count : chunk;
        const size_t got = openmpt_module_read_float_mono(module, rate, n, buffer);
        for (size_t i = 0; i < got; ++i) {
            float v = float(out[i]) + buffer[i] * music_amplitude;
            // Clamped before the cast, as converting a float outside the 16-bit range is
            // undefined: 30000 + 0.5 * 20000 = 40000 becomes 32767.
            out[i] = int16_t(v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v);
        }
        if (got < n) return;  // the module ended (it should not: it loops)
        out += n;
        count -= n;
    }
}

MusicSynth::~MusicSynth() { close_module(module_); }

void MusicSynth::event(const AudioEvent& e, const SharedState& state, std::vector<int16_t>& out) {
    if (e.kind != audio_music_start && e.kind != audio_music_stop) return;
    mix_until(e.time_ns, out);
    close_module(module_);
    // Cleared so that a failed or absent start leaves no pointer to the destroyed module.
    module_ = nullptr;
    if (e.kind == audio_music_start) module_ = open_shared_music(state);
}

void MusicSynth::mix_until(uint64_t until_ns, std::vector<int16_t>& out) {
    const uint64_t end = sample_at(until_ns);
    if (end <= rendered_samples_) return;
    size_t n = size_t(end - rendered_samples_);
    // Advances even when no module plays or `out` is short, so later music stays at its machine
    // time.
    rendered_samples_ = end;
    if (n > out.size()) n = out.size();  // only what the speaker rendered alongside
    // Aligned to the end of `out`: with 1000 samples there and n = 300, mixing starts at index
    // 700.
    mix_module(module_, audio_rate, out.data() + (out.size() - n), n);
}

}  // namespace pc
