// The audio callback reads the speaker frequency, an atomic, and mixes in the
// sound kit's music, which the display's thread loads from the shared music
// area when it starts. Nothing else of the machine is touched.
#include "host/sound.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/music_render.h"

namespace pc::host {

// Shared by the audio callback and the display's thread. It owns the music module and the device,
// but hz points into the SharedState given to sound_open, which must outlive it.
struct Sound {
    const std::atomic<uint32_t>* hz;
    uint32_t phase;  // position in the period, in 1/rate steps
    int rate;
    openmpt_module* music;  // changed by the display's thread with the device locked
    SDL_AudioDeviceID device;
    bool music_on;
    uint32_t music_serial;
};

namespace {

constexpr int16_t speaker_amplitude = 8000;

void speaker_callback(void* user, Uint8* stream, int length) {
    Sound& sp = *static_cast<Sound*>(user);
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    const int n = length / 2;
    const uint32_t hz = sp.hz->load(std::memory_order_relaxed);
    const uint32_t rate = uint32_t(sp.rate);
    // A tone above half the sample rate can't be represented, so it is silent like 0. Resetting
    // the phase makes the next tone start at the beginning of its period.
    if (hz == 0 || hz > rate / 2) {
        std::memset(stream, 0, size_t(length));
        sp.phase = 0;
    } else {
        for (int i = 0; i < n; ++i) {
            out[i] = sp.phase < rate / 2 ? speaker_amplitude : int16_t(-speaker_amplitude);
            // The phase gains hz per sample and wraps at rate, giving hz periods a second: at
            // 44100, a 1000 Hz tone wraps about every 44 samples. Keeping the remainder holds the
            // pitch exact, and keeping the phase across calls avoids a jump between buffers.
            sp.phase = (sp.phase + hz) % rate;
        }
    }
    // Runs after the speaker has filled or cleared the whole buffer, since the music is mixed into
    // what is there.
    mix_module(sp.music, sp.rate, out, size_t(n));
}

}  // namespace

bool sound_device_present() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (access("/dev/snd", F_OK) == 0) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (access((std::string(run) + socket).c_str(), F_OK) == 0) return true;
    }
    return false;
}

Sound* sound_open(const SharedState& state) {
    if (!sound_device_present()) {
        std::fprintf(stderr, "pcrun: no sound: this computer has no sound device or sound server\n");
        return nullptr;
    }
    Sound* sound = new Sound{&state.speaker_hz_now, 0, 44100, nullptr, 0, false, 0};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = speaker_callback;
        want.userdata = sound;
        sound->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (sound->device) {
            // The device may open at another frequency than asked for. It starts paused, so the
            // real rate is in place before the callback first runs.
            sound->rate = have.freq;
            SDL_PauseAudioDevice(sound->device, 0);
            return sound;
        }
    }
    // The error text is read before the subsystem is shut down. Every failure ends in a null
    // Sound, which sound_follow and sound_close accept.
    std::fprintf(stderr, "pcrun: no sound: %s\n", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete sound;
    return nullptr;
}

void sound_follow(Sound* sound, const SharedState& state) {
    if (!sound) return;
    const bool playing = state.music.playing.load(std::memory_order_acquire) != 0;
    const uint32_t serial = state.music.serial.load(std::memory_order_acquire);
    // The serial reveals a new piece even when playing stays set; without a change, a call costs
    // two atomic loads.
    if (playing == sound->music_on && serial == sound->music_serial) return;
    sound->music_on = playing;
    sound->music_serial = serial;
    // The size is read once: the program may change it while the module loads.
    const uint32_t size = state.music.size;
    // Stays null when music has stopped or the size exceeds the shared area, which silences the
    // old piece.
    openmpt_module* next = nullptr;
    if (playing && size <= music_capacity) next = open_module(state.music.data, size);
    // The module is loaded before the lock and the old one freed after it, so the callback waits
    // only for a pointer swap and can no longer be using the old module when it is closed.
    SDL_LockAudioDevice(sound->device);
    openmpt_module* old = sound->music;
    sound->music = next;
    SDL_UnlockAudioDevice(sound->device);
    close_module(old);
}

void sound_close(Sound* sound) {
    if (!sound) return;
    // Closing the device first ends the callback, which reads both the module and the Sound freed
    // below.
    SDL_CloseAudioDevice(sound->device);
    close_module(sound->music);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete sound;
}

}  // namespace pc::host
