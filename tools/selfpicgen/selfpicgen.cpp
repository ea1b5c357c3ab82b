// selfpicgen OUT.png: draws selfpic's picture for the Christmas issue of
// gL0MbA! -- Pelton in his Santa hat beside a decorated Christmas tree on a
// snowy night, under the group's name -- and writes it as the 640 x 480
// 16-colour indexed PNG that an editor takes further. The scene is drawn
// with picgen's pieces on its canvas (a 320 x 200 frame shown at 4:3, like
// 640 x 480), boxed down to 640 x 480 and put into 16 chosen colours with
// a light ordered dither.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/picgen/canvas.h"
#include "tools/picgen/lettering.h"
#include "tools/picgen/pelton.h"
#include "tools/picgen/scenery.h"
#include "tools/selfpicgen/indexed_png.h"

namespace {

using namespace picgen;

// The 16 colours: night, snow, tree, dog, decorations.
const uint8_t colours[16][3] = {
    {6, 8, 30},      {22, 30, 84},    {60, 70, 140},   {140, 156, 212}, {244, 247, 255}, {14, 58, 40},
    {36, 118, 62},   {56, 30, 20},    {136, 78, 40},   {222, 154, 82},  {252, 232, 200}, {206, 30, 42},
    {120, 14, 30},   {250, 202, 64},  {236, 126, 146}, {196, 206, 236},
};

// Paints a winter scene on picgen's shared canvas and reduces the result to 16 fixed colours.
// paint_scene works from back to front, since later pieces cover earlier ones, and must run before
// to_16_colours, which reads the finished canvas through pixel_colour. The shapes are painted in
// free RGB; only the last step ties them to the colours table. This function gives the snow line,
// y growing downwards, between 161 and 175, and both the snow and the things standing on it use
// it.
float ground(float x) { return 168 + 5 * std::sin(x / 37.f + 0.4f) + 2 * std::sin(x / 13.f); }

void bauble(float cx, float cy, float r, Colour c) {
    paint_shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, [&](float x, float y) { return circle(x, y, cx, cy, r); },
                [&](float x, float y, float) {
                    float shine = clamp01(1 - std::hypot(x - cx + r * 0.35f, y - cy + r * 0.35f) / (r * 0.6f));
                    return mix(scale(c, 0.8f), rgb(255, 255, 255), shine * 0.8f);
                });
}

void star(float cx, float cy, float r) {
    // The glow goes down first so that the star covers its centre. It falls from 0.6 to about 0.01
    // at 4 r, so the edge of its box does not show.
    add_glow(cx - 4 * r, cy - 4 * r, cx + 4 * r, cy + 4 * r, rgb(255, 210, 90), [&](float x, float y) {
        return 0.6f * std::exp(-std::hypot(x - cx, y - cy) / r);
    });
    paint_shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
                [&](float x, float y) {
                    // The quarter turn puts one point at the top. The absolute cosine of 2.5 a
                    // peaks five times in a full turn, giving five points; for r = 6 the tips
                    // reach 6 and the notches lie at 3.3.
                    float a = std::atan2(y - cy, x - cx) + 1.5708f;
                    float spikes = 0.55f + 0.45f * std::fabs(std::cos(a * 2.5f));
                    return std::hypot(x - cx, y - cy) - r * spikes;
                },
                [&](float, float, float) { return rgb(255, 214, 70); });
}

void present(float cx, float base, float w, float h, Colour paper, Colour ribbon) {
    const float cy = base - h / 2;
    paint_shape(cx - w / 2 - 1, base - h - 1, cx + w / 2 + 1, base + 1,
                [&](float x, float y) { return box(x, y, cx, cy, w / 2, h / 2, 0.6f); },
                [&](float x, float y, float d) {
                    // d is negative inside the box, so this darkens a rim 0.6 wide. The ribbon
                    // cross takes a fifth of each side: 4 of a width of 20.
                    if (d > -0.6f) return scale(paper, 0.5f);
                    return (std::fabs(x - cx) < w * 0.1f || std::fabs(y - cy) < h * 0.1f) ? ribbon : paper;
                });
}

void christmas_tree(float cx, float base, float height) {
    paint_pine(cx, base, height, rgb(26, 100, 52), rgb(236, 242, 255), 5);
    // A garland of gold in swags across the tiers.
    for (int t = 0; t < 4; ++t) {
        // Each swag hangs lower and wider than the one before. At height 108 the first is 77.8
        // above the base and 11.9 to either side, the last 22.7 above and 36.2 to either side.
        float y = base - height * (0.72f - t * 0.17f);
        float half = height * (0.11f + t * 0.075f);
        paint_shape(cx - half, y - 6, cx + half, y + 8,
                    [&](float x, float yy) { return curve(x, yy, cx - half, y - 3, cx, y + 7, cx + half, y - 3) - 0.8f; },
                    [&](float, float, float) { return rgb(250, 204, 70); });
    }
    const Colour bauble_colours[3] = {rgb(210, 30, 44), rgb(250, 200, 60), rgb(236, 126, 146)};
    Random rnd{77};
    for (int i = 0; i < 16; ++i) {
        // v sets both how far down the bauble hangs and how wide the tree is there. At height 108,
        // v = 0.5 gives 55 above the base and up to about 21 either side. The order of the rnd
        // calls decides the layout, so another call in between would move the baubles.
        float v = 0.15f + 0.8f * rnd.next();
        float half = height * (0.08f + 0.3f * v) * 0.85f;
        float x = cx + (rnd.next() * 2 - 1) * half;
        float y = base - height * (0.9f - v * 0.78f);
        bauble(x, y, 2.2f, bauble_colours[i % 3]);
    }
    star(cx, base - height - 1, 6);
}

void paint_scene() {
    paint_night_sky(165, false);
    paint_stars(110, 150, 9);
    paint_moon(34, 30, 11);
    paint_hill([](float x) { return 146 + 9 * std::sin(x / 45.f + 2) + 3 * std::sin(x / 16.f); }, rgb(120, 134, 196),
               rgb(72, 84, 146), 30);
    for (float x : {12.f, 300.f, 282.f})
        paint_pine(x, 160, 34 + std::fmod(x, 9.f), rgb(16, 56, 42), rgb(210, 220, 250), unsigned(x));
    paint_hill(ground, rgb(242, 246, 255), rgb(150, 164, 214), 30);

    // The bases lie 6 to 10 below the snow line at their own x, so things stand in the snow
    // instead of on its far edge.
    christmas_tree(240, ground(240) + 6, 108);
    present(206, ground(206) + 8, 20, 14, rgb(206, 30, 42), rgb(250, 204, 70));
    present(264, ground(264) + 8, 18, 16, rgb(36, 118, 62), rgb(244, 247, 255));
    present(226, ground(226) + 10, 12, 9, rgb(60, 80, 170), rgb(236, 126, 146));

    paint_pelton(108, 118, 0.72f, true, true);
    // This nearer bank lies 15 to 21 below the snow line and is painted after Pelton and the
    // presents, so it goes over them where they overlap.
    paint_hill([](float x) { return ground(x) + 18 + 3 * std::sin(x / 9.f); }, rgb(242, 246, 255), rgb(170, 182, 226), 16);

    static Text title, subtitle;
    layout_text(title, "gL0MbA!", 160, 10, 34, 0.14f, 0.16f);
    paint_lettering(title, 4.0f, golden_lettering, true);
    layout_text(subtitle, "CHRISTMAS ISSUE", 160, 54, 9, 0.22f, 0.16f);
    paint_lettering(subtitle, 1.1f, snowy_lettering, false);
    // Painted last, so the flakes fall in front of everything, lettering included.
    paint_snowfall(260, 23, 0.9f);
}

// Weighted by how strongly each component adds to brightness: a difference of 10 counts 59 in
// green but 11 in blue. The square root is left out because the results are only compared.
float distance2(const float* a, const uint8_t* b) {
    float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 0.30f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
}

// The canvas samples that fall in pixel (px, py) of the 640 x 480 picture.
void pixel_colour(int px, int py, float out[3]) {
    const Canvas& c = canvas();
    // One pixel's end is the next one's start, so the blocks cover the canvas without gaps or
    // overlaps, even when the sizes do not divide evenly.
    const int i0 = px * canvas_width / selfpicgen::width, i1 = (px + 1) * canvas_width / selfpicgen::width;
    const int j0 = py * canvas_height / selfpicgen::height, j1 = (py + 1) * canvas_height / selfpicgen::height;
    float s[3] = {0, 0, 0};
    int n = 0;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i, ++n) {
            // Clamped before averaging, so that an overbright sample cannot outweigh its
            // neighbours.
            s[0] += clamp01(c.cell[j][i].r);
            s[1] += clamp01(c.cell[j][i].g);
            s[2] += clamp01(c.cell[j][i].b);
        }
    // An empty block gives black instead of a division by zero.
    for (int k = 0; k < 3; ++k) out[k] = s[k] / float(n ? n : 1) * 255.f;
}

void to_16_colours(selfpicgen::IndexedPicture& p) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) p.palette[i][k] = colours[i][k];
    for (int y = 0; y < selfpicgen::height; ++y)
        for (int x = 0; x < selfpicgen::width; ++x) {
            float c[3];
            pixel_colour(x, y, c);
            // Moves the colour by about -16 to +16 according to its place in a repeating 4 x 4
            // tile, averaging almost zero. A flat area between two palette colours thus becomes a
            // mix of both. All three components get the same shift, which varies brightness more
            // than hue.
            const float shift = (bayer[y & 3][x & 3] / 16.f - 0.47f) * 34.f;
            for (float& v : c) v += shift;
            int best = 0;
            // On a tie the lower index stays. Shifted values outside 0 to 255 need no clamping, as
            // they only enter the distance.
            for (int i = 1; i < 16; ++i)
                if (distance2(c, colours[i]) < distance2(c, colours[best])) best = i;
            p.pixels[y][x] = uint8_t(best);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: selfpicgen OUT.png\n");
        return 2;
    }
    paint_scene();
    // Over 300,000 bytes, so it is static instead of on the stack.
    static selfpicgen::IndexedPicture picture;
    to_16_colours(picture);
    std::string error;
    if (!selfpicgen::write_indexed_png(argv[1], picture, error)) {
        std::fprintf(stderr, "selfpicgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
