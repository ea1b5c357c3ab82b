// Loading the k00L font, made from assets/shell/k00l_font.font at build time.
#include "fontprog/load_font.h"

#include "art/k00l_font.h"
#include "machine/pc.h"

namespace fontprog {

const uint8_t* const cool_font_glyphs = art::k00l_font;

namespace {

// 80 x 25 colour text with 16-line characters, as mode 3 on a VGA sets it.
bool in_colour_text_80x25() {
    const uint8_t* bda = pc::bios_data();
    return pc::video_get_mode() == 3 && pc::video_columns() == 80 && bda[pc::bda::last_row] + 1 == 25 && bda[pc::bda::char_height] == 16;
}

}  // namespace

void load_cool_font() {
    // The screen keeps what it shows (the shell's verdict on its question)
    // when it is in the right mode already; a mode set would clear it.
    if (!in_colour_text_80x25()) pc::video_set_mode(3);
    // Interrupt 10h, function 1110h: 256 glyphs of 16 bytes into block 0.
    pc::video_load_user_font(cool_font_glyphs, 16, 0, 256, 0);
}

}  // namespace fontprog
