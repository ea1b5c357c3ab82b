// The intro's run: the text screen faded out, the picture brought in, the
// scroller until Esc or keypad minus or plus, the picture taken away, text
// mode with the end screen, exit code 0. Only those three keys reach the
// BIOS while the intro runs: key_filter drops every other keyboard byte.
#pragma once

#include <cstdint>

namespace intro {

// The intro that the program carries; a missing or damaged block is said on
// the text screen and ends the program with exit code 1.
int run_intro();
// The intro of `intro_data` as it stands.
int play_intro();

// The effects, by the effect bytes of the intro data.
void start_effect();
void show_effect();
void exit_effect();
enum class TileMode { revealing, clearing };
void tile_pass(const uint8_t* order, TileMode mode);
void set_split_line(int value);

// The keyboard filter on interrupt 09h.
void key_filter();
void install_key_filter();
void remove_key_filter();

// Buffers in conventional memory, where the BIOS and DOS calls that take a
// far pointer can reach them.
struct ConventionalBuffers {
    uint16_t segment;
    uint16_t fade_a, fade_b, palette, line_feed_text;  // offsets in the segment
};
// Takes the buffers from DOS and copies the picture palette and the
// line-feed text into them; false when DOS has no memory for them.
bool set_up_buffers();
void release_buffers();

// DAC block loads and reads through the video BIOS (1012h, 1017h).
void load_dac(uint16_t buffer_offset, uint16_t first, uint16_t count);
void read_dac(uint16_t buffer_offset, uint16_t first, uint16_t count);
uint8_t* buffer_at(uint16_t offset);

}  // namespace intro
