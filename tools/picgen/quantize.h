// From the true-colour canvas to a picture: box down to 320 x 200, choose
// 256 colours (median cut, then refined by k-means) as 6-bit DAC values,
// and give each pixel its nearest colour, with error diffusion if asked.
// The palette comes out sorted from dark to light.
#pragma once

#include "tools/picgen/canvas.h"
#include "tools/png2pic/picture_file.h"

namespace picgen {

void quantize_canvas(picture_file::Picture& picture, float dither);

}  // namespace picgen
