// The generated pictures. Each fills `picture` (palette and pixels).
#pragma once

#include "tools/png2pic/picture_file.h"

namespace picgen {

void draw_plasma(picture_file::Picture& picture);
void draw_snowy_night(picture_file::Picture& picture);
void draw_pelton_portrait(picture_file::Picture& picture);
void draw_title(picture_file::Picture& picture);

}  // namespace picgen
