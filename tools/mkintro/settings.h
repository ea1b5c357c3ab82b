// The intro's settings, settings.txt: one "name value" a line, '#' starts a
// comment. A name left out keeps the value shown here.
//
//   start_effect fade         nothing | fade (the text screen fades out)
//   show_effect fade          at_once | fade | tiles | rise
//   exit_effect fade          nothing | fade | tiles | sink
//   start_fade_steps 64       steps of the start fade (0 to 255)
//   show_fade_steps 64        steps of the show fade (0 to 255)
//   show_step 1               scan lines a frame the picture rises (1 to 400)
//   exit_step 1               scan lines a frame it sinks (1 to 400)
//   show_tiles 160*0          the 160 tiles (0 to 159, 16 across, 10 down) of
//   exit_tiles 160*0            the tile effects in order: N, N*V (V N times),
//                               A-B (A to B, either way)
//   speed 1                   pixels a frame the strip starts with (0 to the glyph width)
//   scroller 0 0              column and row of the strip's top-left pixel
//   end_screen_length 4000    bytes of the end screen shown (0 to 4000)
//   end_line_feeds 23         lines the DOS prompt comes down after it (0 to 24)
//
// An effect may also be given by its number (0 to 255); other numbers do
// nothing (the show effect then shows nothing).
#pragma once

#include <cstdint>
#include <string>

#include "intro/intro_data.h"
#include "tools/mkintro/problems.h"

namespace mkintro {

struct Settings {
    uint8_t start_effect = intro::effect_fade, show_effect = intro::effect_fade, exit_effect = intro::effect_fade;
    uint8_t start_fade_steps = 64, show_fade_steps = 64;
    uint16_t show_step = 1, exit_step = 1;
    uint8_t show_tiles[intro::tile_count] = {}, exit_tiles[intro::tile_count] = {};
    uint16_t speed = 1;
    int scroller_column = 0, scroller_row = 0;
    uint16_t end_screen_length = 4000;
    uint8_t line_feeds = 23;
    int speed_line = 1, scroller_line = 1;  // where they were given, for later checks
};

bool parse_settings(const std::string& text, const std::string& file, Settings& s, Problems& problems);
std::string write_settings(const intro::IntroData& d);

}  // namespace mkintro
