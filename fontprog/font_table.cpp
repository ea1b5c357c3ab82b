// The k00L font, made from assets/shell/k00l_font.font at build time.
#include "art/k00l_font.h"
#include "fontprog/load_font.h"

namespace fontprog {

const uint8_t* const cool_font_glyphs = art::k00l_font;

}  // namespace fontprog
