/*
 * SDL's audio thread calls back for samples and gets a square wave or silence with the music mixed
 * in, while the caller's thread opens, follows and closes. The callback holds the struct's
 * address, so a Speaker must stay in place from open to close. Music modules are loaded and freed
 * outside the device lock; only the pointer is exchanged inside it.
 */
#include "host/speaker.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pc::host {

namespace {

constexpr int16_t speaker_amplitude = 8000;

void speaker_callback(void* user, Uint8* stream, int length) {
    Speaker& sp = *static_cast<Speaker*>(user);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const int n = length / 2;
    const uint32_t hz = sp.hz->load(std::memory_order_relaxed);
    const uint32_t rate = uint32_t(sp.rate);
    // A tone above half the sample rate cannot be expressed in the samples, so it is silent like
    // 0. The buffer is cleared all the same, because the music is mixed into it below.
    if (hz == 0 || hz > rate / 2) {
        std::memset(stream, 0, size_t(length));
        sp.phase = 0;
    } else {
        for (int i = 0; i < n; ++i) {
            out[i] = sp.phase < rate / 2 ? speaker_amplitude : int16_t(-speaker_amplitude);
            // Adding hz per sample and wrapping at rate gives hz periods a second without rounding
            // drift. At rate 44100 and 441 Hz a period is 100 samples, 50 high and 50 low.
            sp.phase = (sp.phase + hz) % rate;
        }
    }
    mix_module(sp.music, sp.rate, out, size_t(n));
}

// Whether a sound server or device is there at all. Without one, SDL's
// ALSA back end would fill the terminal with its own complaints.
bool sound_device_present() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (access("/dev/snd", F_OK) == 0) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (access((std::string(run) + socket).c_str(), F_OK) == 0) return true;
    }
    return false;
}

}  // namespace

void open_speaker(Speaker& speaker, const SharedState& state) {
    speaker = Speaker{0, &state.speaker_hz_now, 0, 44100, nullptr, false, 0};
    if (!sound_device_present()) {
        std::fprintf(stderr, "pcrun: no sound: this computer has no sound device or sound server\n");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = speaker_callback;
        want.userdata = &speaker;
        speaker.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (speaker.device) {
            // SDL opens devices paused, so the rate is stored before the callback first runs. Only
            // the frequency can differ from what was asked; SDL converts the rest.
            speaker.rate = have.freq;
            SDL_PauseAudioDevice(speaker.device, 0);
        }
    }
    if (!speaker.device) std::fprintf(stderr, "pcrun: no sound: %s\n", SDL_GetError());
}

void follow_music(Speaker& speaker, const SharedState& state) {
    if (!speaker.device) return;
    const bool playing = state.music.playing.load(std::memory_order_acquire) != 0;
    const uint32_t serial = state.music.serial.load(std::memory_order_acquire);
    // The serial catches a restart while playing stays true; without it the old module would go
    // on.
    if (playing == speaker.music_on && serial == speaker.music_serial) return;
    speaker.music_on = playing;
    speaker.music_serial = serial;
    openmpt_module* next = nullptr;
    if (playing) next = open_shared_music(state);
    // Loading came before the lock so as not to hold up the callback. After the swap the callback
    // can no longer be using the old module, which can then be closed.
    SDL_LockAudioDevice(speaker.device);
    openmpt_module* old = speaker.music;
    speaker.music = next;
    SDL_UnlockAudioDevice(speaker.device);
    close_module(old);
}

void close_speaker(Speaker& speaker) {
    // Closing the device ends the callback, so the module can be freed after it without a lock.
    if (speaker.device) SDL_CloseAudioDevice(speaker.device);
    speaker.device = 0;
    close_module(speaker.music);
    speaker.music = nullptr;
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace pc::host
