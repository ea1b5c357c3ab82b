// GLOMBA.003, the font program: 80 x 25 colour text mode with the magazine's
// "k00L" 8 x 16 font loaded into font block 0, keeping the text on screen
// when it is in that mode already.
#include "fontprog/load_font.h"

int dos_main() {
    fontprog::load_cool_font();
    return 0;
}
