// The machine's speaker and the sound kit's music on the host's sound
// device, through SDL audio: used by the window and by the terminal.
#pragma once

#include "machine/state.h"

namespace pc::host {

struct Sound;

// Whether a sound server or device is there at all. Without one, SDL's
// ALSA back end would fill the terminal with its own complaints.
bool sound_device_present();

// Opens the sound device and starts the speaker; nullptr (with the reason
// on stderr) when there is no sound here.
Sound* sound_open(const SharedState& state);

// Follows the sound kit: a new start loads the module afresh, a stop drops
// it. Call it from the display's loop.
void sound_follow(Sound* sound, const SharedState& state);

void sound_close(Sound* sound);

}  // namespace pc::host
