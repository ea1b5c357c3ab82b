// From the true-colour canvas to a picture: box down to 320 x 200, choose
// 256 colours (median cut, then refined by k-means) as 6-bit DAC values,
// and give each pixel its nearest colour, with error diffusion if asked.
// The palette comes out sorted from dark to light.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/picgen/canvas.h"
#include "tools/png2pic/picture_file.h"

namespace picgen {

// A pixel's colour, each component from 0 to 63 (the DAC's range).
struct Sample {
    float c[3];
};

// Chooses at most `colours` colours for `pixels` (width x height, rows from
// the top) as 6-bit values, sorted from dark to light, into `palette`, and
// each pixel's colour number into `indices`; returns how many it chose.
int quantize_pixels(const std::vector<Sample>& pixels, int width, int height, int colours, float dither,
                    uint8_t (*palette)[3], uint8_t* indices);

void quantize_canvas(picture_file::Picture& picture, float dither);

}  // namespace picgen
