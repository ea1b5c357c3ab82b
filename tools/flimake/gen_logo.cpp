// The "gL0MbA!" logo as a solid slab of letters turning once round its
// upright axis above a mirror floor, in front of a field of stars. The
// letters come from the VGA font, doubled in size with rounded corners.
#include <algorithm>
#include <cmath>
#include <random>

#include "tools/flimake/draw.h"
#include "tools/flimake/generators.h"

namespace flimake {

namespace {

constexpr int frames = 72;
constexpr double pi = 3.14159265358979;

constexpr int space = 1, space_count = 32;
constexpr int floor_ramp = 34, floor_count = 14;
constexpr int face = 64, face_count = 64;   // gold front
constexpr int back = 128, back_count = 48;  // steel-blue back
constexpr int side = 176, side_count = 48;  // copper edges
constexpr int star = 232, star_count = 6;
constexpr int caption = 240;

const char logo_text[] = "gL0MbA!";
constexpr int cells_x = 7 * 8 * 2, cells_y = 16 * 2;  // the doubled bitmap
constexpr double cell = 2.5;                            // pixels of a cell, face on
constexpr double depth = 5;                             // the slab's thickness in cells
constexpr double eye_distance = 260;                    // in cells
constexpr double focal = cell * eye_distance;
constexpr double centre_y = 72, floor_y = cells_y / 2.0 + 2;  // in cells below the logo's middle

bool glyph_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= 56 || y >= 16) return false;
    return font_bit(static_cast<unsigned char>(logo_text[x / 8]), x % 8, y);
}

// Scale2x: each font pixel becomes four cells, diagonals smoothed.
struct Bitmap {
    bool cell[cells_y][cells_x];
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < cells_x && y < cells_y && cell[y][x]; }
};

Bitmap make_bitmap() {
    Bitmap b{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 56; ++x) {
            bool e = glyph_pixel(x, y), a = glyph_pixel(x, y - 1), c = glyph_pixel(x - 1, y);
            bool d = glyph_pixel(x + 1, y), f = glyph_pixel(x, y + 1);
            bool e0 = e, e1 = e, e2 = e, e3 = e;
            if (c == a && c != f && a != d) e0 = a;
            if (a == d && a != c && d != f) e1 = d;
            if (c == f && c != a && f != d) e2 = c;
            if (f == d && f != c && d != a) e3 = d;
            b.cell[2 * y][2 * x] = e0;
            b.cell[2 * y][2 * x + 1] = e1;
            b.cell[2 * y + 1][2 * x] = e2;
            b.cell[2 * y + 1][2 * x + 1] = e3;
        }
    return b;
}

void make_palette(Picture& p) {
    set_ramp(p, 0, 256, {0, 0, 0}, {0, 0, 0});
    set_ramp(p, space, space_count, {1, 0, 6}, {12, 4, 20});
    set_ramp(p, floor_ramp, floor_count, {4, 2, 10}, {16, 8, 26});
    for (int i = 0; i < face_count; ++i) {
        double t = double(i) / (face_count - 1);
        set_colour(p, face + i, t < 0.7 ? mix({12, 5, 0}, {63, 44, 6}, t / 0.7) : mix({63, 44, 6}, {63, 63, 46}, (t - 0.7) / 0.3));
    }
    set_ramp(p, back, back_count, {3, 6, 14}, {40, 52, 63});
    set_ramp(p, side, side_count, {10, 3, 1}, {56, 26, 10});
    set_ramp(p, star, star_count, {16, 14, 26}, {63, 63, 63});
    set_colour(p, caption, {40, 34, 52});
}

struct Hit {
    bool found;
    int kind;          // 0 front, 1 back, 2 edge
    double nx, ny, nz;  // the surface's normal in object space
    double v;          // height within the letters, 0 at the top
};

// Casts a ray (object space) through the slab of letters: |z| <= depth / 2,
// x in [-cells_x / 2, cells_x / 2), y in [-cells_y / 2, cells_y / 2).
Hit cast(const Bitmap& b, double ox, double oy, double oz, double dx, double dy, double dz) {
    const Hit miss = {false, 0, 0, 0, 0, 0};
    double t0 = -1e9, t1 = 1e9;
    int entry_axis = -1;
    auto clip = [&](int axis, double o, double d, double half) {
        if (std::fabs(d) < 1e-12) {
            if (std::fabs(o) > half) t0 = 1e9;
            return;
        }
        double a = (-half - o) / d, c = (half - o) / d;
        if (a > c) std::swap(a, c);
        if (a > t0) {
            t0 = a;
            entry_axis = axis;
        }
        t1 = std::min(t1, c);
    };
    clip(2, oz, dz, depth / 2);
    clip(0, ox, dx, cells_x / 2.0);
    clip(1, oy, dy, cells_y / 2.0);
    if (t0 >= t1 || t0 < 0) return miss;
    // Walk the cells the ray crosses from where it enters the slab.
    double px = ox + dx * t0 + cells_x / 2.0, py = oy + dy * t0 + cells_y / 2.0;
    int cx = std::clamp(int(std::floor(px)), 0, cells_x - 1), cy = std::clamp(int(std::floor(py)), 0, cells_y - 1);
    int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    const double never = 1e18;
    double next_x = std::fabs(dx) < 1e-12 ? never : t0 + ((sx > 0 ? cx + 1 : cx) - px) / dx;
    double next_y = std::fabs(dy) < 1e-12 ? never : t0 + ((sy > 0 ? cy + 1 : cy) - py) / dy;
    double step_x = std::fabs(dx) < 1e-12 ? never : 1 / std::fabs(dx);
    double step_y = std::fabs(dy) < 1e-12 ? never : 1 / std::fabs(dy);
    int crossed = entry_axis;
    for (double t = t0; t < t1;) {
        if (b.cell[cy][cx]) {
            double v = (cy + 0.5) / cells_y;
            if (crossed == 2) return {true, dz > 0 ? 0 : 1, 0, 0, dz > 0 ? -1.0 : 1.0, v};
            if (crossed == 0) return {true, 2, -double(sx), 0, 0, v};
            return {true, 2, 0, -double(sy), 0, v};
        }
        if (next_x < next_y) {
            t = next_x;
            next_x += step_x;
            cx += sx;
            crossed = 0;
        } else {
            t = next_y;
            next_y += step_y;
            cy += sy;
            crossed = 1;
        }
        if (cx < 0 || cy < 0 || cx >= cells_x || cy >= cells_y) break;
    }
    return miss;
}

Picture background() {
    Picture p;
    make_palette(p);
    const int horizon = int(centre_y);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (y < horizon) {
                int i = int(double(y) / horizon * (space_count - 1) + dither(x, y));
                put(p, x, y, uint8_t(space + std::min(i, space_count - 1)));
            } else {
                int i = int(std::pow(double(y - horizon) / (height - horizon), 0.6) * (floor_count - 1) + dither(x, y));
                put(p, x, y, uint8_t(floor_ramp + std::clamp(i, 0, floor_count - 1)));
            }
        }
    std::mt19937 rng(5);
    for (int i = 0; i < 90; ++i) {
        int x = int(rng() % 320), y = int(rng() % horizon);
        put(p, x, y, uint8_t(star + rng() % star_count));
    }
    draw_text(p, "the disk magazine", 160 - 17 * 4, 6, 1, uint8_t(caption));
    return p;
}

}  // namespace

std::vector<Picture> logo_frames() {
    const Bitmap bitmap = make_bitmap();
    const Picture scene = background();
    std::vector<Picture> out(frames, scene);
    const double lx = -0.45, ly = -0.5, lz = -0.74;  // towards the light: upper left, in front
    for (int t = 0; t < frames; ++t) {
        Picture& p = out[t];
        const double angle = 2 * pi * t / frames;
        const double ca = std::cos(angle), sa = std::sin(angle);
        const double tilt = 0.12 * std::sin(2 * angle);  // a slight nod, twice a turn
        const double ct = std::cos(tilt), st = std::sin(tilt);
        // World space to object space: turn round y by the angle, then nod round x.
        auto cast_world = [&](double ox, double oy, double oz, double dx, double dy, double dz) {
            double rx = ca * ox - sa * oz, rz = sa * ox + ca * oz;
            double rdx = ca * dx - sa * dz, rdz = sa * dx + ca * dz;
            return cast(bitmap, rx, oy * ct - rz * st, oy * st + rz * ct, rdx, dy * ct - rdz * st, dy * st + rdz * ct);
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double dx = (x + 0.5 - 160) / focal, dy = (y + 0.5 - centre_y) / focal;
                bool mirrored = false;
                Hit h = cast_world(0, 0, -eye_distance, dx, dy, 1);
                if (!h.found && dy > 0) {
                    // The floor mirrors the logo: a ray from the eye's mirror image.
                    h = cast_world(0, 2 * floor_y, -eye_distance, dx, -dy, 1);
                    mirrored = true;
                }
                if (!h.found) continue;
                // The normal back in world space (the nod left out), for the light.
                double ny0 = h.ny * ct + h.nz * st, nz0 = -h.ny * st + h.nz * ct;
                double wnx = ca * h.nx + sa * nz0, wnz = -sa * h.nx + ca * nz0;
                double light = 0.2 + 0.8 * std::max(0.0, wnx * lx + ny0 * ly + wnz * lz);
                int base, count;
                double level;
                if (h.kind == 0) {
                    base = face, count = face_count;
                    level = light * 0.8 + (1 - h.v) * 0.3 - 0.05;
                } else if (h.kind == 1) {
                    base = back, count = back_count;
                    level = light * 0.85 + (1 - h.v) * 0.2;
                } else {
                    base = side, count = side_count;
                    level = light;
                }
                if (mirrored) level *= 0.28;
                int i = std::clamp(int(std::clamp(level, 0.0, 1.0) * (count - 1) + dither(x, y) * 1.5), 0, count - 1);
                put(p, x, y, uint8_t(base + i));
            }
    }
    return out;
}

}  // namespace flimake
