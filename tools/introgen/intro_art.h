// The intro's art, drawn from code: the full-screen picture and the font
// sheet of the scroller, whose colours the picture's palette gives.
#pragma once

#include <cstdint>

#include "tools/png2pic/picture_file.h"

namespace introgen {

void draw_intro_picture(picture_file::Picture& picture);
void draw_font_sheet(picture_file::Picture& sheet, const uint8_t palette[768]);

}  // namespace introgen
