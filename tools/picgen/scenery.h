// Pieces of winter scenery shared by the snowy night and the title picture.
#pragma once

#include "tools/picgen/canvas.h"

namespace picgen {

// Night sky from the top down to `horizon`, with a faint aurora.
void paint_night_sky(float horizon, bool aurora);
void paint_stars(int count, float bottom, unsigned seed);
void paint_moon(float cx, float cy, float r);
// A snow-covered hill whose top edge is height(x); lit from above.
template <typename Height>
void paint_hill(Height height, Colour top, Colour bottom, float depth) {
    paint_shape(0, 0, picture_width, picture_height, [&](float x, float y) { return height(x) - y; },
                [&](float x, float y, float) {
                    float t = clamp01((y - height(x)) / depth);
                    float grain = value_noise(x * 0.15f, y * 0.6f, 7) * 0.05f;
                    return scale(mix(top, bottom, t), 1 - grain);
                });
}
// A snowy pine from its foot (cx, base) up to base - height.
void paint_pine(float cx, float base, float height, Colour needles, Colour snow, unsigned seed);
void paint_snowfall(int count, unsigned seed, float max_size);

}  // namespace picgen
