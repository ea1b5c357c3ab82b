// The calculator's screens: the jingle, the title with its tones, the
// prompt, and the key waits.
#pragma once

#include <cstdint>

namespace calc {

struct Tone {
    uint16_t hz;
    uint16_t ms;
};

extern const Tone jingle[9];

constexpr uint16_t hidden_cursor = 0x2000;
constexpr uint16_t normal_cursor = 0x0607;

void play_jingle();
void show_title();   // ends when a key is pressed
void show_prompt();
void wait_key();     // one whole key, an extended one with its scan code

}  // namespace calc
