// Drawing on a 320 x 200 picture: palette ramps and filled shapes with
// clipping, in floating-point coordinates (a pixel's centre is x + 0.5).
#pragma once

#include <cstdint>

#include "tools/flimake/fli_writer.h"

namespace flimake {

struct Rgb {
    double r, g, b;  // 0..63
};
Rgb mix(Rgb a, Rgb b, double t);
void set_colour(Picture& p, int index, Rgb c);
// Colours first .. first + count - 1 running from a to b.
void set_ramp(Picture& p, int first, int count, Rgb a, Rgb b);

void put(Picture& p, int x, int y, uint8_t colour);
uint8_t get(const Picture& p, int x, int y);
void fill_rect(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour);
void fill_ellipse(Picture& p, double cx, double cy, double rx, double ry, uint8_t colour);
void fill_circle(Picture& p, double cx, double cy, double r, uint8_t colour);
// A line with round ends of the given thickness.
void fill_capsule(Picture& p, double x0, double y0, double x1, double y1, double thickness, uint8_t colour);
void fill_polygon(Picture& p, const double* xy, int points, uint8_t colour);

// A 4x4 ordered-dither threshold in [0, 1) for pixel x, y.
double dither(int x, int y);

}  // namespace flimake
