// The window's sound: the PC speaker's square wave at the frequency the
// machine set, with the sound kit's music mixed in.
//
// The audio callback reads only the speaker frequency, an atomic, and the
// module the window thread loaded from the shared music area; nothing else
// of the machine is touched.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "machine/music_render.h"
#include "machine/state.h"

namespace pc::host {

struct Speaker {
    SDL_AudioDeviceID device;  // 0: no sound
    const std::atomic<uint32_t>* hz;
    uint32_t phase;  // position in the period, in 1/rate steps
    int rate;
    openmpt_module* music;  // changed by the window thread with the device locked
    bool music_on;          // what the sound kit asked for when last looked at
    uint32_t music_serial;
};

// Opens the sound device and starts playing (complaining on stderr when
// there is none); speaker.device stays 0 without sound.
void open_speaker(Speaker& speaker, const SharedState& state);
// Follows the sound kit: a new start loads the module afresh, a stop drops it.
void follow_music(Speaker& speaker, const SharedState& state);
void close_speaker(Speaker& speaker);

}  // namespace pc::host
