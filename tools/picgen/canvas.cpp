/*
 * Supplies the one drawing surface, the longer distance functions and repeatable noise. The
 * triangle and curve distances are built on segment, and value_noise blends four hash values;
 * apart from the canvas, nothing here keeps state between calls.
 */
#include "tools/picgen/canvas.h"

namespace picgen {

// Static storage keeps the 1280 x 800 samples off the stack. Nothing here clears them between
// calls, so old paint stays until overwritten.
Canvas& canvas() {
    static Canvas the_canvas;
    return the_canvas;
}

float segment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A zero-length segment gives the distance to point a instead of dividing by zero.
    float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
    return std::hypot(px - dx * t, py - dy * t);
}

float box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    // hw and hh include the rounding: with hw 10, hh 5 and radius 2, the centre gives 0 - 3 - 2 =
    // -5.
    float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    float d = std::min(segment(x, y, ax, ay, bx, by), std::min(segment(x, y, bx, by, cx, cy), segment(x, y, cx, cy, ax, ay)));
    auto side = [&](float x1, float y1, float x2, float y2) { return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1); };
    float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    // Accepting either sign lets the corners run in both directions.
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

float hash(int x, int y, int seed) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly, so the result stays below 1.
    return (h & 0xFFFFFF) / 16777216.0f;
}

float value_noise(float x, float y, int seed) {
    // Floor, unlike truncation, keeps fx and fy within 0..1 for negative coordinates too.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed);
    float c = hash(ix, iy + 1, seed), d = hash(ix + 1, iy + 1, seed);
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy;
}

}  // namespace picgen

namespace picgen {

float curve(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    // Twenty chords stand in for the curve. The distance is unsigned, so callers subtract a
    // half-width to get a stroke.
    const int steps = 20;
    float best = 1e30f, px = ax, py = ay;
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / steps, s = 1 - t;
        float qx = s * s * ax + 2 * s * t * bx + t * t * cx;
        float qy = s * s * ay + 2 * s * t * by + t * t * cy;
        best = std::min(best, segment(x, y, px, py, qx, qy));
        px = qx, py = qy;
    }
    return best;
}

float turned_ellipse(float x, float y, float cx, float cy, float rx, float ry, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    float dx = x - cx, dy = y - cy;
    return ellipse(c * dx + s * dy, -s * dx + c * dy, 0, 0, rx, ry);
}

}  // namespace picgen
