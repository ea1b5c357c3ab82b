// A snowy night: moon and aurora over snowy hills, pines and a cottage with
// warm windows, snow falling.
#include <cmath>

#include "tools/picgen/pictures.h"
#include "tools/picgen/quantize.h"
#include "tools/picgen/scenery.h"

namespace picgen {

namespace {

// Each hill is a crest line with y downwards: this one stays within 113 to 135, the middle one
// within 134 to 158 and the near one within 164 to 180. The same functions place the things
// standing on the hills, so a changed curve carries them along.
float far_hill(float x) { return 124 + 7 * std::sin(x / 37.f + 1) + 4 * std::sin(x / 13.f + 0.4f); }
float middle_hill(float x) { return 146 + 9 * std::sin(x / 52.f + 2.2f) + 3 * std::sin(x / 19.f); }
float near_snow(float x) { return 172 + 6 * std::sin(x / 45.f + 0.5f) + 2 * std::sin(x / 11.f); }

// Builds the cottage from back to front, with `left` and `base` at the lower left corner of the
// walls. The chimney reaches down to 4 pixels above the wall top and relies on the roof, painted
// later, to cover its foot.
void paint_cottage(float left, float base) {
    const float w = 44, h = 24;
    Colour wall = rgb(122, 46, 40), snow = rgb(232, 238, 252);
    float right = left + w, top = base - h;
    // Chimney and its smoke.
    paint_shape(right - 12, top - 26, right - 4, top, [&](float x, float y) { return box(x, y, right - 8, top - 14, 3, 10, 0.3f); },
                [&](float, float y, float) { return y < top - 22 ? snow : rgb(90, 40, 36); });
    for (int i = 0; i < 7; ++i) {
        // Each puff drifts right, rises 5.5 pixels and grows, from a radius of 2.5 to 9.1 for the
        // last one.
        float sx = right - 8 + i * 3.2f + 2 * std::sin(i * 1.3f), sy = top - 27 - i * 5.5f, sr = 2.5f + i * 1.1f;
        add_glow(sx - 2 * sr, sy - 2 * sr, sx + 2 * sr, sy + 2 * sr, rgb(70, 72, 96), [&](float x, float y) {
            float d = std::hypot(x - sx, y - sy) / sr;
            // The strength drops from 0.5 to 0.14 over the seven puffs. It would turn negative at
            // i = 9, so a longer plume needs a smaller step.
            return d > 2 ? 0.f : (0.5f - i * 0.06f) * (1 - smoothstep(0.f, 2.f, d));
        });
    }
    // Walls with boards.
    paint_shape(left - 1, top - 1, right + 1, base + 1, [&](float x, float y) { return box(x, y, left + w / 2, base - h / 2, w / 2, h / 2, 0); },
                [&](float x, float y, float) {
                    // The sine's absolute value repeats about every 2 pixels, which sets the
                    // height of a board.
                    float board = 0.9f + 0.1f * std::fabs(std::sin(y * 1.6f));
                    float light = 0.8f + 0.3f * (x - left) / w;
                    return scale(wall, board * light);
                });
    // Roof, thick with snow, hanging over the walls.
    float roof_top = top - 18;
    auto roof = [=](float x, float y) {
        // Subtracting 1.2 from the distance swells the triangle by that much on all sides and
        // rounds its corners, like a layer of snow.
        return triangle(x, y, left - 6, top + 1, left + w / 2, roof_top, right + 6, top + 1) - 1.2f;
    };
    paint_shape(left - 9, roof_top - 3, right + 9, top + 4, roof, [&](float x, float y, float d) {
        float edge = smoothstep(-3, 0, d);
        // Blue grows with the depth below the ridge and towards the rim: about 0.4 at the ridge's
        // rim and 0.8 at the eaves.
        Colour c = mix(snow, rgb(170, 185, 225), clamp01((y - roof_top) / 24 * 0.5f + edge * 0.4f));
        return scale(c, 0.85f + 0.2f * (x - left) / w);
    });
    // Icicles under the eaves.
    for (int i = 0; i < 9; ++i) {
        // The roots lie at top + 1.5, above the roof's lower rim at top + 2.2, so no gap shows
        // between roof and ice.
        float ix = left - 3 + i * 6.2f, len = 2.5f + 2 * std::fabs(std::sin(i * 2.1f));
        paint_shape(ix - 2, top, ix + 2, top + 3 + len,
                    [&](float x, float y) { return triangle(x, y, ix - 1.1f, top + 1.5f, ix + 1.1f, top + 1.5f, ix, top + 2 + len); },
                    [&](float, float, float) { return rgb(200, 220, 255); });
    }
    // Two windows and a door.
    auto window = [&](float cx, float cy) {
        // The glow goes down before the panes, so it lights the wall without washing out the
        // window.
        add_glow(cx - 34, cy - 24, cx + 34, cy + 24, rgb(255, 170, 70), [&](float x, float y) {
            float d = std::hypot((x - cx) / 1.4f, y - cy);
            // Subtracting the value at 24 brings the glow to exactly zero there. That is the box's
            // half height, and 24 * 1.4 = 33.6 just fits its half width of 34, so no edge shows.
            return 0.8f * std::max(0.f, std::exp(-d / 7) - std::exp(-24.f / 7));
        });
        paint_shape(cx - 6, cy - 6, cx + 6, cy + 6, [&](float x, float y) { return box(x, y, cx, cy, 4.5f, 4.5f, 0.4f); },
                    [&](float x, float y, float d) {
                        // d is negative inside, so this picks a frame 0.9 pixels thick and a cross
                        // of the same width through the middle.
                        if (d > -0.9f || std::fabs(x - cx) < 0.45f || std::fabs(y - cy) < 0.45f) return rgb(60, 30, 24);
                        return mix(rgb(255, 236, 160), rgb(255, 170, 70), clamp01(std::hypot(x - cx, y - cy) / 6));
                    });
    };
    window(left + 9, base - 12);
    window(left + w - 9, base - 12);
    paint_shape(left + 17, base - 16, left + 27, base + 1,
                [&](float x, float y) { return box(x, y, left + 22, base - 7.5f, 4, 8, 1.5f); },
                [&](float x, float, float d) { return d > -0.7f ? rgb(50, 24, 20) : scale(rgb(96, 56, 36), 0.8f + 0.05f * (x - left - 17)); });
    // Snow piled against the wall, soft at its ends.
    paint_shape(left - 8, base - 6, right + 8, base + 4,
                [&](float x, float y) {
                    float u = (x - left) / w;
                    // The pile is 2.5 pixels high in the middle, before the ripple, and 0.36 at
                    // the corners. The 0.15 carries it slightly past the walls, and the clamp
                    // keeps the root's argument from going negative further out.
                    float pile = 3.5f * std::sqrt(clamp01(u * (1 - u) * 4 + 0.15f)) - 1.0f +
                                 0.8f * std::sin(x / 3.1f) * std::sin(x / 7.7f);
                    return (base + 2 - pile) - y;
                },
                [&](float, float y, float) { return mix(rgb(226, 232, 252), rgb(196, 206, 240), clamp01((y - base + 4) / 6)); });
}

}  // namespace

// Paints from the sky forwards, each hill covering the feet of what stands behind it, and
// quantizes only when the canvas is complete.
void draw_snowy_night(picture_file::Picture& picture) {
    paint_night_sky(150, true);
    paint_stars(170, 130, 2024);
    paint_moon(262, 36, 14);

    paint_hill(far_hill, rgb(120, 132, 186), rgb(64, 72, 128), 40);
    Random rnd{77};
    for (int i = 0; i < 22; ++i) {
        // The jitter of up to 8 is less than the spacing of 14.5, so the pines stay in order and
        // at least 6.5 pixels apart.
        float x = 6 + i * 14.5f + rnd.next() * 8;
        float h = 9 + rnd.next() * 8;
        paint_pine(x, far_hill(x) + 3, h, rgb(34, 52, 74), rgb(150, 162, 210), 100 + i);
    }
    paint_hill(middle_hill, rgb(186, 198, 238), rgb(104, 116, 170), 30);
    // 92 is the middle of the cottage, 70 plus half its width of 44. Moving the cottage means
    // changing both numbers.
    paint_cottage(70, middle_hill(92) + 2);
    for (float x : {16.f, 150.f, 168.f, 214.f, 236.f}) {
        // Heights between 20 and 32 follow from x alone: 150 * 7.3 = 1095 leaves 3, so that pine
        // is 23 high.
        float h = 20 + std::fmod(x * 7.3f, 12.f);
        paint_pine(x, middle_hill(x) + 4, h, rgb(26, 58, 60), rgb(206, 216, 246), unsigned(x));
    }
    paint_hill(near_snow, rgb(236, 242, 255), rgb(150, 164, 214), 28);
    // Footprints up to the door, blue in the shadows.
    for (int i = 0; i < 9; ++i) {
        // Odd steps are set 2.5 pixels to the right to tell the two feet apart. The prints shrink
        // from 1.4 to 0.76 as they recede.
        float fx = 94 + i * 2.8f + (i & 1) * 2.5f, fy = 196 - i * 5.4f;
        float s = 1.4f - i * 0.08f;
        paint_shape(fx - 3, fy - 3, fx + 3, fy + 3, [&](float x, float y) { return ellipse(x, y, fx, fy, s, s * 0.6f); },
                    [&](float, float, float) { return rgb(124, 138, 196); }, 0.9f);
    }
    paint_pine(26, 192, 78, rgb(22, 60, 54), rgb(232, 238, 255), 9);
    paint_pine(296, 190, 66, rgb(22, 60, 54), rgb(232, 238, 255), 31);
    paint_snowfall(260, 4711, 1.2f);
    quantize_canvas(picture, 0.35f);
}

}  // namespace picgen
