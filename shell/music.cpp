#include "shell/music.h"

namespace shell {

uint8_t sound_on = 0;

void sound_setup() {}

void sound_shutdown() {}

}  // namespace shell
