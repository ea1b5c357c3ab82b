// This build's data blocks: the art from assets/intro/ (made into tables at
// build time), the scroll text, and the choice of effects.
#include "intro/intro_data.h"

#include "art/intro_end_screen.h"
#include "intro_assets.h"

namespace intro {

namespace {

static_assert(art::intro_end_screen_rows * art::intro_end_screen_columns * 2 == end_screen_size);

constexpr IntroData this_build() {
    IntroData d{};
    d.picture = intro_assets::picture;
    d.palette = intro_assets::palette;
    d.font_sheet = intro_assets::font_sheet;
    d.glyph_table = intro_assets::glyph_table;
    d.glyph_width = 9;
    d.glyph_height = 10;
    d.scroller_offset = 0;
    d.initial_speed = 1;
    // Eight times 38 blanks and the name, then round again: the name comes
    // in from the right after 38 blanks (under five seconds) and is on the
    // strip from then on.
    const char name[] = "gL0MbA HACKED";
    int at = 0;
    for (int pass = 0; pass < 8; ++pass) {
        for (int i = 0; i < 38; ++i) d.scroll_text[at++] = ' ';
        for (int i = 0; name[i]; ++i) d.scroll_text[at++] = uint8_t(name[i]);
    }
    d.scroll_text[at] = 0xE7;
    d.start_effect = effect_fade;
    d.show_effect = effect_fade;
    d.exit_effect = effect_fade;
    d.show_step = 1;
    d.exit_step = 1;
    d.start_fade_steps = 64;
    d.show_fade_steps = 64;
    d.end_screen_length = end_screen_size;
    d.end_screen = art::intro_end_screen;
    // 23 line feeds, each with its carriage return, so that the prompt comes
    // out below the end screen's content.
    for (int i = 0; i < 23; ++i) {
        d.line_feed_text[2 * i] = '\n';
        d.line_feed_text[2 * i + 1] = '\r';
    }
    d.line_feed_text[46] = '$';
    return d;
}

}  // namespace

IntroData intro_data = this_build();

}  // namespace intro
