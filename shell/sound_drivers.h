// The sound cards the shell offers for its music, in the order of its card
// menu, each with the kit's driver file for it. tools/magcheck checks that
// every one of these files is in the folder.
#pragma once

namespace shell {

struct SoundDriver {
    const char* card;
    const char* file;
};

inline constexpr SoundDriver sound_drivers[6] = {
    {"Gravis Ultrasound", "GLOMBA.044"}, {"Sound Blaster 1.0", "GLOMBA.045"}, {"Sound Blaster 2.0", "GLOMBA.046"},
    {"Sound Blaster Pro", "GLOMBA.047"}, {"Sound Blaster 16", "GLOMBA.048"},  {"Pro Audio Spectrum", "GLOMBA.049"},
};

}  // namespace shell
