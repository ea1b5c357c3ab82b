// Pelton, the magazine's mascot dog, galloping through the summer fields.
// The dog stays in the middle while the land scrolls past: the hills move
// one screen width and the near ground two in one loop, and the gallop
// takes eight frames, so the last picture leads on to the first.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/flimake/draw.h"
#include "tools/flimake/generators.h"

namespace flimake {

namespace {

constexpr int frames = 64;
constexpr int stride_frames = 8;
constexpr double pi = 3.14159265358979;

constexpr int sky = 1, sky_count = 40;
constexpr int sun = 42, cloud = 46, cloud_shade = 47;
constexpr int hills = 50, hills_count = 16;
constexpr int grass = 70, grass_count = 16;
constexpr int path = 90, path_count = 6;
constexpr int wood = 100, wood_dark = 101, tuft = 102, flower = 103, flower2 = 104, stone = 105;
constexpr int outline = 128, fur = 129, fur_shade = 130, fur_far = 131, chest = 132, ear = 133;
constexpr int nose = 134, eye_white = 135, tongue = 136, collar = 137, tag = 138, shadow = 139;
constexpr int title = 150, title_shadow = 151;

void make_palette(Picture& p) {
    set_ramp(p, 0, 256, {0, 0, 0}, {0, 0, 0});
    set_ramp(p, sky, sky_count, {14, 30, 56}, {46, 54, 62});
    set_colour(p, sun, {63, 61, 40});
    set_colour(p, sun + 1, {63, 58, 30});
    set_colour(p, cloud, {62, 62, 63});
    set_colour(p, cloud_shade, {50, 54, 60});
    set_ramp(p, hills, hills_count, {20, 36, 30}, {34, 46, 34});
    set_ramp(p, grass, grass_count, {14, 34, 8}, {30, 50, 14});
    set_ramp(p, path, path_count, {40, 30, 18}, {52, 42, 26});
    set_colour(p, wood, {34, 22, 12});
    set_colour(p, wood_dark, {22, 13, 7});
    set_colour(p, tuft, {10, 28, 6});
    set_colour(p, flower, {63, 56, 12});
    set_colour(p, flower2, {62, 30, 44});
    set_colour(p, stone, {36, 34, 32});
    set_colour(p, outline, {14, 8, 5});
    set_colour(p, fur, {55, 39, 21});
    set_colour(p, fur_shade, {45, 30, 15});
    set_colour(p, fur_far, {38, 24, 12});
    set_colour(p, chest, {63, 58, 51});
    set_colour(p, ear, {33, 19, 10});
    set_colour(p, nose, {5, 4, 4});
    set_colour(p, eye_white, {63, 63, 60});
    set_colour(p, tongue, {60, 28, 32});
    set_colour(p, collar, {54, 8, 8});
    set_colour(p, tag, {63, 52, 12});
    set_colour(p, shadow, {30, 22, 13});
    set_colour(p, title, {63, 50, 10});
    set_colour(p, title_shadow, {30, 14, 4});
}

double hill_top(double x) {
    return 118 + 9 * std::sin(2 * pi * x / 320 * 2 + 1) + 5 * std::sin(2 * pi * x / 320 * 3 + 0.3) +
           3 * std::sin(2 * pi * x / 320 * 7);
}

constexpr double ground_top = 148;

void draw_land(Picture& p, int t) {
    const double hill_shift = 320.0 * t / frames;
    const double near_shift = 640.0 * t / frames;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int i = std::min(sky_count - 1, int(y / 130.0 * (sky_count - 1) + dither(x, y)));
            put(p, x, y, uint8_t(sky + i));
        }
    fill_circle(p, 272, 30, 19, uint8_t(sun + 1));
    fill_circle(p, 272, 30, 16, uint8_t(sun));
    auto puff = [&](double x, double y, double s) {
        fill_ellipse(p, x, y + 3 * s, 24 * s, 7 * s, uint8_t(cloud_shade));
        fill_circle(p, x - 10 * s, y, 9 * s, uint8_t(cloud));
        fill_circle(p, x + 4 * s, y - 4 * s, 12 * s, uint8_t(cloud));
        fill_circle(p, x + 16 * s, y + 1 * s, 8 * s, uint8_t(cloud));
    };
    puff(150, 34, 1.0);
    puff(190, 62, 0.7);
    for (int x = 0; x < width; ++x) {
        double wx = x + 0.5 + hill_shift;
        double top = hill_top(wx);
        double slope = hill_top(wx + 1) - hill_top(wx - 1);
        for (int y = int(top); y < ground_top; ++y) {
            double lit = 0.6 - slope * 0.25 + (y - top) * 0.012;
            put(p, x, y, uint8_t(hills + std::clamp(int(lit * (hills_count - 1) + dither(x, y) * 2), 0, hills_count - 1)));
        }
    }
    for (int y = int(ground_top); y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double t2 = (y - ground_top) / (height - ground_top);
            int g = int((0.35 + 0.65 * t2) * (grass_count - 1) + dither(x, y) * 2.5);
            put(p, x, y, uint8_t(grass + std::clamp(g, 0, grass_count - 1)));
        }
    // The path the dog runs on.
    for (int y = 166; y < 186; ++y)
        for (int x = 0; x < width; ++x) {
            int c = int((y - 166) / 20.0 * (path_count - 1) + dither(x, y) * 1.5);
            put(p, x, y, uint8_t(path + std::clamp(c, 0, path_count - 1)));
        }
    // The fence behind the path, a post every 40 pixels.
    auto near_x = [&](double world) { return std::fmod(world - near_shift + 640 * 4, 320.0); };
    for (double rail : {151.0, 159.0}) fill_rect(p, 0, rail, width, rail + 2.5, uint8_t(wood_dark));
    for (int i = 0; i < 8; ++i) {
        double x = near_x(i * 40.0);
        for (double wrap : {0.0, -320.0, 320.0}) {
            fill_rect(p, x + wrap - 2, 143, x + wrap + 2, 167, uint8_t(wood));
            fill_rect(p, x + wrap + 1, 143, x + wrap + 2, 167, uint8_t(wood_dark));
        }
    }
    // Grass tufts, flowers and stones along the way.
    for (int i = 0; i < 26; ++i) {
        double base = i * 12.31 * 1.0;
        double x = near_x(base * 1.0 + (i % 3) * 4);
        double y = 170 + (i * 37 % 29);
        if (y > 182) y += 6;
        for (double wrap : {0.0, -320.0}) {
            double wxp = x + wrap;
            if (i % 4 == 0) {
                fill_ellipse(p, wxp, y, 3, 1.8, uint8_t(stone));
            } else if (y >= 186 || y < 168) {
                fill_capsule(p, wxp, y, wxp - 2, y - 5, 1.2, uint8_t(tuft));
                fill_capsule(p, wxp, y, wxp + 2, y - 6, 1.2, uint8_t(tuft));
                if (i % 3 == 1) fill_circle(p, wxp + 2, y - 6, 1.5, uint8_t(i % 2 ? flower : flower2));
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        double x = near_x(i * 8.0 + 3);
        double y = 189 + (i * 7 % 9);
        fill_capsule(p, x, y, x - 1.5, y - 5, 1.1, uint8_t(tuft));
        fill_capsule(p, x - 320, y, x - 321.5, y - 5, 1.1, uint8_t(tuft));
    }
    draw_text(p, "Pelton", 11, 11, 3, uint8_t(title_shadow));
    draw_text(p, "Pelton", 8, 8, 3, uint8_t(title));
}

// A part of the dog: shapes drawn first grown by the outline's width in the
// outline colour, then in their own colours, so that each part is outlined.
struct Shape {
    enum Kind { ellipse, capsule } kind;
    double a, b, c, d, e;  // ellipse: cx, cy, rx, ry; capsule: x0, y0, x1, y1, thickness
    uint8_t colour;
};

void draw_part(Picture& p, const std::vector<Shape>& part) {
    constexpr double line = 1.6;
    for (const Shape& s : part) {
        if (s.kind == Shape::ellipse) fill_ellipse(p, s.a, s.b, s.c + line, s.d + line, outline);
        else fill_capsule(p, s.a, s.b, s.c, s.d, s.e + 2 * line, outline);
    }
    for (const Shape& s : part) {
        if (s.kind == Shape::ellipse) fill_ellipse(p, s.a, s.b, s.c, s.d, s.colour);
        else fill_capsule(p, s.a, s.b, s.c, s.d, s.e, s.colour);
    }
}

Shape el(double cx, double cy, double rx, double ry, int colour) { return {Shape::ellipse, cx, cy, rx, ry, 0, uint8_t(colour)}; }
Shape cap(double x0, double y0, double x1, double y1, double w, int colour) {
    return {Shape::capsule, x0, y0, x1, y1, w, uint8_t(colour)};
}

// One leg from hip (x, y): the upper bone swings by `swing`, the lower one
// bends back by `bend` (radians); a paw at the end.
std::vector<Shape> leg(double x, double y, double swing, double bend, int colour, bool rear) {
    const double upper = rear ? 15 : 13, lower = 13;
    double kx = x + upper * std::sin(swing), ky = y + upper * std::cos(swing);
    double a2 = swing + (rear ? -bend : bend);
    double fx = kx + lower * std::sin(a2), fy = ky + lower * std::cos(a2);
    return {cap(x, y, kx, ky, rear ? 10 : 8, colour), cap(kx, ky, fx, fy, 6, colour), el(fx + 2.5, fy + 1, 4.5, 3, colour)};
}

void draw_dog(Picture& p, int t) {
    const double phase = 2 * pi * (t % stride_frames) / stride_frames;
    const double cx = 140, cy = 138 + 3 * std::sin(2 * phase);
    const double stretch = 3 * std::cos(phase);  // the body lengthens and gathers in the gallop

    fill_ellipse(p, cx + 4, 173, 40 - std::sin(2 * phase) * 4, 3.5, shadow);

    // Far legs first, a little behind the near ones in the stride.
    auto legs = [&](double offset, int colour) {
        double f = phase + offset;
        draw_part(p, leg(cx + 22 + stretch, cy + 6, 0.75 * std::sin(f), 0.9 * std::max(0.0, std::sin(f + 1.4)), colour, false));
        draw_part(p, leg(cx - 20 - stretch, cy + 2, -0.7 * std::sin(f + 0.4), 0.8 * std::max(0.0, std::sin(f - 0.6)) + 0.3, colour, true));
    };
    legs(0.7, fur_far);

    // The tail wags twice a stride.
    double wag = 0.35 * std::sin(2 * phase);
    double tx = cx - 29 - stretch, ty = cy - 4;
    double t1x = tx - 10 * std::cos(0.9 + wag), t1y = ty - 10 * std::sin(0.9 + wag);
    double t2x = t1x - 8 * std::cos(1.5 + wag * 1.5), t2y = t1y - 8 * std::sin(1.5 + wag * 1.5);
    draw_part(p, {cap(tx, ty, t1x, t1y, 6, fur), cap(t1x, t1y, t2x, t2y, 4.5, fur)});

    draw_part(p, {el(cx, cy, 31 + stretch, 14, fur), el(cx - 6, cy + 6, 22 + stretch, 7, fur_shade),
                  el(cx + 18 + stretch, cy + 4, 12, 9, chest)});
    legs(0.0, fur);

    // Head, collar and face.
    const double hx = cx + 38 + stretch, hy = cy - 16 - std::sin(2 * phase);
    draw_part(p, {cap(cx + 24 + stretch, cy - 4, hx - 4, hy + 2, 16, fur)});
    draw_part(p, {cap(cx + 25 + stretch, cy - 12, cx + 31 + stretch, cy + 4, 5, collar)});
    draw_part(p, {el(cx + 31 + stretch, cy + 6, 2.5, 2.5, tag)});
    draw_part(p, {el(hx + 15, hy + 10, 5, 7, tongue)});  // hanging out as it pants
    draw_part(p, {el(hx, hy, 13, 12, fur), el(hx + 14, hy + 4, 11, 7, fur), el(hx + 12, hy + 8, 9, 3, chest)});
    draw_part(p, {el(hx + 24, hy + 1, 3.5, 3, nose)});
    fill_ellipse(p, hx + 5, hy - 4, 6, 5.5, ear);  // the patch over his eye
    fill_ellipse(p, hx + 5, hy - 4, 3.6, 3.8, eye_white);
    fill_ellipse(p, hx + 6, hy - 4, 2.2, 2.6, nose);
    put(p, int(hx + 6), int(hy - 6), uint8_t(eye_white));
    // The floppy ear flies up and down with the gallop.
    double flap = 0.4 * std::sin(phase + 1.0);
    double ex = hx - 6, ey = hy - 8;
    double ex1 = ex - 12 * std::cos(0.5 + flap), ey1 = ey + 12 * std::sin(0.5 + flap);
    draw_part(p, {cap(ex, ey, ex1, ey1, 8, ear), el(ex1, ey1, 5, 4, ear)});
}

}  // namespace

std::vector<Picture> pelton_frames() {
    std::vector<Picture> out(frames);
    for (int t = 0; t < frames; ++t) {
        make_palette(out[t]);
        draw_land(out[t], t);
        draw_dog(out[t], t);
    }
    return out;
}

}  // namespace flimake
