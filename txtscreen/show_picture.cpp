#include "txtscreen/show_picture.h"

#include "machine/pc.h"
#include "textscreen/textscreen.h"

namespace txtscreen {

namespace {
constexpr uint8_t black_on_black = 0x00;

// The picture needs 80-column colour text; a text mode found is kept.
void take_text_mode() {
    const uint8_t mode = pc::video_get_mode() & 0x7F;
    if (mode > 3 && mode != 7) pc::video_set_mode(3);
}

void wait_for_key() {
    // An extended key arrives as 0 and then its scan code.
    if (pc::con_readkey() == 0) pc::con_readkey();
}
}  // namespace

int show_picture(const uint8_t* picture, const Build& build) {
    pc::con_set_break_check(true);
    take_text_mode();
    // The attribute stays black on black, so that a "^C" after Ctrl+Break
    // shows as black cells.
    pc::con_text_attr(black_on_black);
    pc::con_clrscr();
    ts::draw_image(picture, build.column_offset, build.first_row, build.rows, picture_row_bytes);
    if (build.cursor_to_last_row) pc::con_gotoxy(1, 25);
    wait_for_key();
    return 0;
}

}  // namespace txtscreen
