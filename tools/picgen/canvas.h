// A drawing surface for the generated pictures: a true-colour canvas at
// four times the picture's resolution in each direction, drawn on with
// shapes given as signed distance functions (negative inside, in picture
// pixels), and boxed down to 320 x 200 at the end.
#pragma once

#include <algorithm>
#include <cmath>

namespace picgen {

struct Colour {
    float r, g, b;  // 0..1
};

inline Colour rgb(int r, int g, int b) { return Colour{r / 255.f, g / 255.f, b / 255.f}; }
inline Colour mix(Colour a, Colour b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour scale(Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k}; }
inline Colour add(Colour a, Colour b) { return Colour{a.r + b.r, a.g + b.g, a.b + b.b}; }
inline float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

constexpr int picture_width = 320;
constexpr int picture_height = 200;
constexpr int oversample = 4;
constexpr int canvas_width = picture_width * oversample;
constexpr int canvas_height = picture_height * oversample;
constexpr float subpixel = 1.0f / oversample;

struct Canvas {
    Colour cell[canvas_height][canvas_width];
};

// The one canvas; pictures are drawn one after the other.
Canvas& canvas();

// Every sample gets colour(x, y), x and y in picture pixels.
template <typename ColourAt>
void paint_all(ColourAt colour) {
    Canvas& c = canvas();
    for (int j = 0; j < canvas_height; ++j) {
        float y = (j + 0.5f) * subpixel;
        for (int i = 0; i < canvas_width; ++i) c.cell[j][i] = colour((i + 0.5f) * subpixel, y);
    }
}

// Blends colour(x, y, d) over the samples where distance(x, y) < 0, with a
// one-sample soft edge, inside the box x0..x1, y0..y1 (picture pixels).
// `opacity` scales the cover.
template <typename Distance, typename ColourAt>
void paint_shape(float x0, float y0, float x1, float y1, Distance distance, ColourAt colour, float opacity = 1) {
    Canvas& c = canvas();
    int i0 = std::max(0, int(std::floor(x0 * oversample)));
    int i1 = std::min(canvas_width - 1, int(std::ceil(x1 * oversample)));
    int j0 = std::max(0, int(std::floor(y0 * oversample)));
    int j1 = std::min(canvas_height - 1, int(std::ceil(y1 * oversample)));
    for (int j = j0; j <= j1; ++j) {
        float y = (j + 0.5f) * subpixel;
        for (int i = i0; i <= i1; ++i) {
            float x = (i + 0.5f) * subpixel;
            float d = distance(x, y);
            float cover = clamp01(0.5f - d / subpixel) * opacity;
            if (cover <= 0) continue;
            c.cell[j][i] = mix(c.cell[j][i], colour(x, y, d), cover);
        }
    }
}

// Adds light: colour(x, y) * amount(x, y) over the box.
template <typename Amount>
void add_glow(float x0, float y0, float x1, float y1, Colour light, Amount amount) {
    Canvas& c = canvas();
    int i0 = std::max(0, int(std::floor(x0 * oversample)));
    int i1 = std::min(canvas_width - 1, int(std::ceil(x1 * oversample)));
    int j0 = std::max(0, int(std::floor(y0 * oversample)));
    int j1 = std::min(canvas_height - 1, int(std::ceil(y1 * oversample)));
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            float a = amount((i + 0.5f) * subpixel, (j + 0.5f) * subpixel);
            if (a > 0) c.cell[j][i] = add(c.cell[j][i], scale(light, a));
        }
}

// Signed distances of basic shapes.
inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// An ellipse's distance, close to exact near the edge (good for soft edges).
inline float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    float px = (x - cx) / rx, py = (y - cy) / ry;
    float k = std::hypot(px, py);
    if (k < 1e-6f) return -std::min(rx, ry);
    float gx = px / rx, gy = py / ry;
    float grad = std::hypot(gx, gy) / k;
    return (k - 1) / std::max(grad, 1e-6f);
}
float segment(float x, float y, float ax, float ay, float bx, float by);  // distance to the segment
float box(float x, float y, float cx, float cy, float hw, float hh, float radius);
// A triangle given by its corners (any order).
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
inline float unite(float a, float b) { return std::min(a, b); }
inline float subtract(float a, float b) { return std::max(a, -b); }
inline float intersect(float a, float b) { return std::max(a, b); }
// A smooth union: shapes melt into each other over `k` pixels.
inline float blend(float a, float b, float k) {
    float h = clamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1 - h);
}

// Small deterministic noise, so every run draws the same picture.
float hash(int x, int y, int seed);
float value_noise(float x, float y, int seed);  // smooth, 0..1
struct Random {
    unsigned state;
    float next() {  // 0..1
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0f;
    }
};

}  // namespace picgen

namespace picgen {

// Distance to a quadratic Bezier curve from a through control b to c.
float curve(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// An ellipse turned by `angle` radians about its centre.
float turned_ellipse(float x, float y, float cx, float cy, float rx, float ry, float angle);

}  // namespace picgen
