// The data that makes one intro differ from another, as the code uses it:
// read from the block the program carries (intro_block.h) when it starts.
// The large parts point into that block.
#pragma once

#include <cstdint>

namespace intro {

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int screen_size = screen_width * screen_height;  // 64,000
constexpr int palette_size = 768;
constexpr int scroll_text_size = 4000;
constexpr int tile_count = 160;
constexpr int end_screen_size = 4000;
constexpr int line_feed_text_size = 50;

// Start, show and exit effect numbers.
constexpr uint8_t effect_nothing = 1, effect_at_once = 1, effect_fade = 2, effect_tiles = 3, effect_slide = 4;

struct IntroData {
    const uint8_t* picture;       // screen_size bytes, one palette index a pixel
    const uint8_t* palette;       // palette_size bytes, 6-bit R, G, B
    const uint8_t* font_sheet;    // screen_size bytes
    uint16_t glyph_table[256];    // offsets into the font sheet
    uint16_t glyph_width;
    uint16_t glyph_height;
    uint16_t scroller_offset;
    uint16_t initial_speed;
    uint8_t scroll_text[scroll_text_size];
    uint8_t start_effect, show_effect, exit_effect;
    uint16_t show_step, exit_step;
    uint8_t start_fade_steps, show_fade_steps;
    uint8_t show_tile_order[tile_count];
    uint8_t exit_tile_order[tile_count];
    uint16_t end_screen_length;
    const uint8_t* end_screen;    // end_screen_size bytes, 80 x 25 cells
    uint8_t line_feeds;           // pairs of LF CR printed after the end screen
    uint8_t line_feed_text[line_feed_text_size];  // those pairs, then "$"
};

// The running intro's data.
extern IntroData intro_data;

}  // namespace intro
