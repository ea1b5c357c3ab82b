// Background music through the sound kit.
#pragma once

#include <cstdint>

namespace shell {

extern uint8_t sound_on;  // 1 when the user asked for sound

// Asks for the card and its settings, loads driver and module and starts
// the music. For now the magazine plays no music: a yes stays silent.
void sound_setup();
// Stops the music and releases the driver.
void sound_shutdown();

}  // namespace shell
