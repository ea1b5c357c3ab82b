// Snow falling on a cottage on a winter night. Every flake comes back to
// where it started after the last frame: flakes fall a whole number of
// screen heights and sway a whole number of times in one loop.
#include <algorithm>
#include <cmath>
#include <random>

#include "tools/flimake/draw.h"
#include "tools/flimake/generators.h"

namespace flimake {

namespace {

// Motion is computed from t / frames with t running from 0 to 119, so a picture 120 would equal
// picture 0 and is not drawn.
constexpr int frames = 120;
constexpr double pi = 3.14159265358979;

// Palette layout.
constexpr int sky = 1, sky_count = 48;      // night sky, darkest at the top
constexpr int snow = 64, snow_count = 32;   // lying snow, shadow to moonlit
constexpr int far_snow = 96, far_snow_count = 16;
constexpr int fir = 112, fir_count = 8;
// The wall takes four entries, 120 to 123, and the roof two, 124 and 125, so neither can grow
// without moving what follows.
constexpr int wall = 120, roof = 124, window_glow = 126, window_frame = 127;
constexpr int moon = 128, moon_count = 8;
constexpr int star = 136, star_count = 8;
constexpr int chimney = 144, glow_on_snow = 145;
constexpr int flake = 240;                  // far, middle and near flakes: 240, 241, 242

void make_palette(Picture& p) {
    // Blackens all 256 entries first, so it has to stay ahead of the other colours.
    set_ramp(p, 0, 256, {0, 0, 0}, {0, 0, 0});
    set_ramp(p, sky, sky_count, {1, 2, 9}, {16, 14, 32});
    set_ramp(p, snow, snow_count, {14, 17, 32}, {56, 58, 63});
    set_ramp(p, far_snow, far_snow_count, {12, 13, 28}, {34, 36, 50});
    set_ramp(p, fir, fir_count, {1, 5, 5}, {6, 16, 14});
    set_ramp(p, wall, 4, {12, 6, 3}, {26, 14, 7});
    set_colour(p, roof, {9, 5, 7});
    set_colour(p, roof + 1, {14, 8, 9});
    set_colour(p, window_glow, {63, 48, 18});
    set_colour(p, window_frame, {30, 16, 6});
    set_ramp(p, moon, moon_count, {44, 44, 40}, {63, 63, 56});
    set_ramp(p, star, star_count, {14, 14, 24}, {63, 63, 63});
    set_colour(p, chimney, {16, 9, 8});
    set_colour(p, glow_on_snow, {54, 48, 38});
    set_colour(p, flake, {30, 32, 44});
    set_colour(p, flake + 1, {46, 48, 57});
    set_colour(p, flake + 2, {62, 63, 63});
}

// A whole number of waves fits in 320 pixels. The crest stays between rows 117 and 139, below the
// rows that get stars (0 to 114).
double far_hill(double x) { return 128 + 7 * std::sin(x * 2 * pi / 320 * 2 + 0.6) + 4 * std::sin(x * 2 * pi / 320 * 5); }
double near_hill(double x) { return 158 + 6 * std::sin(x * 2 * pi / 320 * 1 + 2.0) + 3 * std::sin(x * 2 * pi / 320 * 3 + 1.0); }

// Here x is the trunk's middle, base the row of its foot and h the full height. The top tier is
// one shade lighter, so shade may be at most 6 before the index runs into the wall colours.
void fir_tree(Picture& p, double x, double base, double h, int shade) {
    fill_rect(p, x - h * 0.05, base - h * 0.18, x + h * 0.05, base, uint8_t(wall));
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers go from the top down and overlap: with h = 50 they span 50 to 19.5, 39 to 13.5 and
        // 28 to 7.5 pixels above the foot, each covering the lower part of the one before.
        double top = base - h + tier * h * 0.22, bottom = base - h * 0.15 - (2 - tier) * h * 0.12;
        double half = h * (0.18 + 0.09 * tier);
        double tri[] = {x, top, x + half, bottom, x - half, bottom};
        fill_polygon(p, tri, 3, uint8_t(fir + shade + (tier == 0)));
        double cap[] = {x, top, x + half * 0.45, top + (bottom - top) * 0.35, x - half * 0.55, top + (bottom - top) * 0.4};
        fill_polygon(p, cap, 3, uint8_t(snow + 20));
    }
}

void cottage(Picture& p, double x, double base) {
    fill_rect(p, x, base - 26, x + 44, base, uint8_t(wall + 2));
    for (int y = int(base) - 24; y < base; y += 4) fill_rect(p, x, y, x + 44, y + 1, uint8_t(wall + 1));
    // Drawn before the roof, which then hides the chimney's foot.
    fill_rect(p, x + 32, base - 44, x + 38, base - 28, uint8_t(chimney));
    double roof_shape[] = {x - 6, base - 25, x + 22, base - 46, x + 50, base - 25};
    fill_polygon(p, roof_shape, 3, uint8_t(roof));
    // The points run along the outside of the roof from eave to eave, then back along a lower
    // line, which leaves a band of snow with the dark gable showing beneath.
    double snow_cap[] = {x - 7, base - 24, x + 22, base - 47, x + 51, base - 24, x + 44, base - 27, x + 22, base - 42, x, base - 27};
    fill_polygon(p, snow_cap, 6, uint8_t(snow + 29));
    fill_rect(p, x + 32, base - 46, x + 38, base - 43, uint8_t(snow + 29));
    // Two lit windows and a door.
    for (double wx : {x + 6, x + 26}) {
        fill_rect(p, wx - 1, base - 20, wx + 11, base - 8, uint8_t(window_frame));
        fill_rect(p, wx, base - 19, wx + 10, base - 9, uint8_t(window_glow));
        fill_rect(p, wx + 4.5, base - 19, wx + 5.5, base - 9, uint8_t(window_frame));
        fill_rect(p, wx, base - 14.5, wx + 10, base - 13.5, uint8_t(window_frame));
        // The light on the ground widens from 14 pixels at the wall to 26 further out.
        double glow[] = {wx - 2, base + 1, wx + 12, base + 1, wx + 18, base + 9, wx - 8, base + 9};
        fill_polygon(p, glow, 4, uint8_t(glow_on_snow));
    }
    fill_rect(p, x + 17, base - 16, x + 24, base, uint8_t(wall));
}

// Paints from back to front, each layer covering the one before: sky, stars, moon, far hills with
// their firs, near hill, then cottage and large trees.
Picture background() {
    Picture p;
    make_palette(p);
    const double moon_x = 258, moon_y = 34, moon_r = 13;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double level = (y / 140.0) * (sky_count - 1);
            double d = std::hypot(x + 0.5 - moon_x, y + 0.5 - moon_y);
            // A halo around the moon: 22 shades brighter at the rim, about 8 at 18 pixels from it.
            // The last factor switches it off inside the disc.
            level += 22 * std::exp(-(d - moon_r) / 18.0) * (d > moon_r);
            int i = std::min(sky_count - 1, int(level + dither(x, y)));
            put(p, x, y, uint8_t(sky + i));
        }
    std::mt19937 rng(7);
    for (int i = 0; i < 70; ++i) {
        int x = int(rng() % 320), y = int(rng() % 115);
        // Stars start at shades 2 to 5 of 8, which leaves room for the twinkle of two shades
        // either way in snow_frames.
        if (std::hypot(x - moon_x, y - moon_y) > 30) put(p, x, y, uint8_t(star + 2 + rng() % 4));
    }
    // The moon, with a few darker seas.
    for (int y = 0; y < 60; ++y)
        for (int x = 230; x < 290; ++x) {
            double dx = x + 0.5 - moon_x, dy = y + 0.5 - moon_y;
            if (dx * dx + dy * dy > moon_r * moon_r) continue;
            // Distance is measured from a point up and left of the centre, so that side is
            // brightest.
            double shade = 7 - 3 * std::hypot(dx + 4, dy + 4) / moon_r / 2;
            if (std::hypot(dx - 3, dy + 2) < 3.5 || std::hypot(dx + 4, dy - 4) < 2.5) shade -= 3;
            put(p, x, y, uint8_t(moon + std::clamp(int(shade + dither(x, y)), 0, moon_count - 1)));
        }
    for (int x = 0; x < width; ++x) {
        double top = far_hill(x + 0.5);
        for (int y = int(top); y < height; ++y) {
            double t = std::clamp((y - top) / 30.0, 0.0, 1.0);
            put(p, x, y, uint8_t(far_snow + std::min(far_snow_count - 1, int((1 - t) * 12 + 3 + dither(x, y)))));
        }
    }
    std::mt19937 trees(3);
    for (int i = 0; i < 16; ++i) {
        double x = 8 + i * 20 + double(trees() % 9);
        // Keeps the space behind the cottage free. A skipped tree draws no random height, so
        // changing this gap also changes the trees after it.
        if (x > 170 && x < 250) continue;
        fir_tree(p, x, far_hill(x) + 4, 16 + double(trees() % 10), 0);
    }
    for (int x = 0; x < width; ++x) {
        double top = near_hill(x + 0.5);
        double slope = near_hill(x + 1.5) - near_hill(x - 0.5);
        for (int y = int(top); y < height; ++y) {
            // Rows count downwards, so a positive slope is ground falling to the right, which gets
            // darker. Level ground at the crest gives 0.75 * 31, about shade 23 before dithering.
            double lit = 0.75 - 0.25 * (y - top) / 40.0 - slope * 0.35;
            put(p, x, y, uint8_t(snow + std::clamp(int(lit * (snow_count - 1) + dither(x, y) * 3), 0, snow_count - 1)));
        }
    }
    // The cottage is 44 wide, so 210 is its middle; the 2 sinks its foot below the crest.
    cottage(p, 188, near_hill(210) + 2);
    fir_tree(p, 28, near_hill(28) + 3, 58, 3);
    fir_tree(p, 62, near_hill(62) + 3, 40, 2);
    fir_tree(p, 296, near_hill(296) + 3, 50, 3);
    draw_text(p, "Wintertid", 8, 6, 2, uint8_t(snow + 28));
    return p;
}

struct Flake {
    double x, y, sway, phase;
    int layer;  // 0 far, 1 middle, 2 near
    int swings;
};

}  // namespace

std::vector<Picture> snow_frames() {
    const Picture scene = background();
    std::mt19937 rng(42);
    std::vector<Flake> flakes;
    for (int i = 0; i < 220; ++i) {
        int layer = i < 110 ? 0 : i < 180 ? 1 : 2;
        // Braces evaluate from left to right, so the random draws keep a fixed order. Sway comes
        // to 2 to 4, 5 to 7 or 8 to 10 pixels by layer.
        flakes.push_back({double(rng() % 320), double(rng() % 200), 2.0 + layer * 3.0 + double(rng() % 3),
                          double(rng() % 628) / 100, layer, 1 + int(rng() % 3)});
    }
    std::vector<Picture> out(frames, scene);
    for (int t = 0; t < frames; ++t) {
        Picture& p = out[t];
        // Stars twinkle a whole number of times a loop.
        std::mt19937 twinkle(11);
        for (int i = 0; i < 320 * 115; ++i) {
            uint8_t c = scene.pixels[i];
            if (c >= star && c < star + star_count) {
                // The generator restarts with the same seed for each frame and is drawn from only
                // at star pixels, in scan order, so a star keeps its speed and phase throughout
                // the loop.
                int speed = 1 + int(twinkle() % 4);
                double phase = double(twinkle() % 628) / 100;
                double b = (c - star) + 2.0 * std::sin(2 * pi * speed * t / frames + phase);
                p.pixels[i] = uint8_t(star + std::clamp(int(std::lround(b)), 0, star_count - 1));
            }
        }
        // Positions follow from t alone, with nothing carried between frames. Far flakes come
        // first in the list, so nearer ones are drawn over them.
        for (const Flake& f : flakes) {
            double fall = 200.0 * (f.layer + 1) * t / frames;   // one, two or three screen heights a loop
            double drift = 320.0 * (f.layer == 2) * t / frames;  // the near ones blown across once
            // A near flake starting at row 150 has fallen 150 rows at t = 30, and 300 wraps to row
            // 100.
            double y = std::fmod(f.y + fall, 200.0);
            // Sway can take the sum below zero, where fmod would give a negative result; adding
            // 640, two screen widths, prevents that without moving the flake.
            double x = std::fmod(f.x + drift + f.sway * std::sin(2 * pi * f.swings * t / frames + f.phase) + 640, 320.0);
            if (f.layer == 0) {
                put(p, int(x), int(y), uint8_t(flake));
            } else if (f.layer == 1) {
                put(p, int(x), int(y), uint8_t(flake + 1));
                put(p, int(x) + 1, int(y), uint8_t(flake + 1));
            } else {
                fill_circle(p, x, y, 1.6, uint8_t(flake + 2));
            }
        }
    }
    return out;
}

}  // namespace flimake
