#include "fontprog/load_font.h"

#include "machine/pc.h"

namespace fontprog {

void load_cool_font() {
    pc::video_set_mode(3);
    // Interrupt 10h, function 1110h: 256 glyphs of 16 bytes into block 0.
    pc::video_load_user_font(cool_font_glyphs, 16, 0, 256, 0);
}

}  // namespace fontprog
