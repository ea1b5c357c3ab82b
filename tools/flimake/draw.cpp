// Filled shapes by testing pixel centres.
#include "tools/flimake/draw.h"

#include <algorithm>
#include <cmath>

namespace flimake {

// t is not limited here: 0 gives a, 1 gives b, and values outside run past them until set_colour
// clamps.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void set_colour(Picture& p, int index, Rgb c) {
    auto level = [](double v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 63)); };
    p.palette[3 * index] = level(c.r);
    p.palette[3 * index + 1] = level(c.g);
    p.palette[3 * index + 2] = level(c.b);
}

void set_ramp(Picture& p, int first, int count, Rgb a, Rgb b) {
    for (int i = 0; i < count; ++i) set_colour(p, first + i, mix(a, b, count > 1 ? double(i) / (count - 1) : 0));
}

void put(Picture& p, int x, int y, uint8_t colour) {
    if (x >= 0 && x < width && y >= 0 && y < height) p.pixels[y * width + x] = colour;
}

// Outside the picture this returns the nearest edge pixel, whereas put ignores such a position.
uint8_t get(const Picture& p, int x, int y) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return p.pixels[y * width + x];
}

namespace {
// Calls f(x, y) for every pixel whose centre lies in the box.
template <typename F>
void for_box(double x0, double y0, double x1, double y1, F f) {
    // The clamping here is what lets the shapes below write pixels without a bounds check.
    // Rounding outwards may visit pixels too many, so each shape tests the centre itself.
    int xa = std::max(0, int(std::floor(x0))), xb = std::min(width - 1, int(std::ceil(x1)));
    int ya = std::max(0, int(std::floor(y0))), yb = std::min(height - 1, int(std::ceil(y1)));
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) f(x, y, x + 0.5, y + 0.5);
}
}  // namespace

void fill_rect(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour) {
    for_box(x0, y0, x1, y1, [&](int x, int y, double px, double py) {
        // The right and bottom edges are excluded, so rectangles sharing an edge do not overlap: x
        // from 1.5 to 3.5 fills columns 1 and 2, as the centre 3.5 is already outside.
        if (px >= x0 && px < x1 && py >= y0 && py < y1) p.pixels[y * width + x] = colour;
    });
}

void fill_ellipse(Picture& p, double cx, double cy, double rx, double ry, uint8_t colour) {
    if (rx <= 0 || ry <= 0) return;
    for_box(cx - rx, cy - ry, cx + rx, cy + ry, [&](int x, int y, double px, double py) {
        double dx = (px - cx) / rx, dy = (py - cy) / ry;
        if (dx * dx + dy * dy <= 1) p.pixels[y * width + x] = colour;
    });
}

void fill_circle(Picture& p, double cx, double cy, double r, uint8_t colour) { fill_ellipse(p, cx, cy, r, r, colour); }

void fill_capsule(Picture& p, double x0, double y0, double x1, double y1, double thickness, uint8_t colour) {
    double r = thickness / 2;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for_box(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
            [&](int x, int y, double px, double py) {
                // t is the place on the line nearest the pixel's centre, 0 at one end and 1 at the
                // other. Clamping it makes the ends round, and a line of no length becomes a
                // circle.
                double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
                if (ex * ex + ey * ey <= r * r) p.pixels[y * width + x] = colour;
            });
}

void fill_polygon(Picture& p, const double* xy, int n, uint8_t colour) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < n; ++i) {
        x0 = std::min(x0, xy[2 * i]);
        x1 = std::max(x1, xy[2 * i]);
        y0 = std::min(y0, xy[2 * i + 1]);
        y1 = std::max(y1, xy[2 * i + 1]);
    }
    for_box(x0, y0, x1, y1, [&](int x, int y, double px, double py) {
        bool inside = false;
        for (int i = 0, j = n - 1; i < n; j = i++) {
            double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
            // Even-odd rule: each edge crossed to the right of the centre flips the state. The
            // first test fails for horizontal edges, so yj - yi is not 0 in the division.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) p.pixels[y * width + x] = colour;
    });
}

double dither(int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step centres the 16 levels, from 0.03125 to 0.96875; pixel (1, 0) gives 8.5 / 16 =
    // 0.53125.
    return (bayer[y & 3][x & 3] + 0.5) / 16.0;
}

}  // namespace flimake
