// pcdemo: the virtual PC's window, keys, clock and palette at a glance.
#pragma once

#include <cstdint>

// The text screen: colours, shades, blocks and boxes, and a clock that runs
// while the loop polls the keyboard.
void draw_text_screen();
void draw_clock();
// Polls clock and keyboard without pause until a key comes; returns its
// character (0 for an extended key).
uint8_t wait_on_text_screen();

// Mode 13h: a 256-colour palette loaded through the DAC ports, and a
// picture that uses all of it. Returns the key that ended it.
void draw_palette_picture();
uint8_t wait_on_picture();

// Text screen, picture, text screen ... until Esc; exit code 0.
int run_demo();
