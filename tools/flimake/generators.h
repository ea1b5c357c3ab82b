// The magazine's own animations, drawn frame by frame. Each is a loop: its
// last picture leads on to its first, so the ring frame joins it up.
#pragma once

#include <string>
#include <vector>

#include "tools/flimake/fli_writer.h"

namespace flimake {

struct Generator {
    const char* name;
    const char* what;
    int speed;  // ticks of the player's clock a frame
    std::vector<Picture> (*make)();
};

std::vector<Picture> snow_frames();    // snow falling on a cottage on a winter night
std::vector<Picture> pelton_frames();  // Pelton, the mascot dog, running through the fields
std::vector<Picture> logo_frames();    // the "gL0MbA!" logo turning round in space

const Generator* find_generator(const std::string& name);  // nullptr: none of that name
extern const Generator generators[3];

// A character of the 8 x 16 VGA font, drawn `scale` times as large.
void draw_text(Picture& p, const char* text, int x, int y, int scale, uint8_t colour);
bool font_bit(unsigned char c, int column, int row);  // 8 x 16 glyph

}  // namespace flimake
