// TEMPORARY: while assets/shell/k00l_font.font is not in the tree, a stand-in
// k00L font made from the ROM font, every glyph made bold by doubling its
// pixels one to the right.
#include <array>
#include <cstddef>

#include "fontprog/load_font.h"
#include "machine/rom_font.h"

namespace fontprog {

namespace {
std::array<uint8_t, 256 * 16> make_bold() {
    std::array<uint8_t, 256 * 16> glyphs{};
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i] = uint8_t(pc::rom_font_8x16[i] | pc::rom_font_8x16[i] >> 1);
    return glyphs;
}
const std::array<uint8_t, 256 * 16> bold_glyphs = make_bold();
}  // namespace

const uint8_t* const cool_font_glyphs = bold_glyphs.data();

}  // namespace fontprog
