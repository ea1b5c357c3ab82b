// The intro's picture: a little town on a winter night under the moon, a
// church with a lit steeple, snow on every roof, the magazine's title over
// it and Pelton in his Santa hat looking up from the snow. The top rows are
// plain sky: the scroller runs there. Three palette entries are kept for the
// scroller's font: 158 the sky at the top, 44 and 4 the letters' face and
// shadow.
#include <cmath>
#include <cstring>

#include "tools/introgen/font_layout.h"
#include "tools/introgen/intro_art.h"
#include "tools/picgen/canvas.h"
#include "tools/picgen/lettering.h"
#include "tools/picgen/pelton.h"
#include "tools/picgen/quantize.h"
#include "tools/picgen/scenery.h"

using namespace picgen;

namespace introgen {

namespace {

// Paints the scene from back to front, then turns it into an indexed picture with three palette
// entries set aside. The paint calls work on one canvas they share, so a later shape covers an
// earlier one and the order of calls in draw_intro_picture is the order of depth. Houses, church,
// lamps and the snow in front all take their height from street, which keeps them standing on the
// same ground. Only after quantize_canvas are there palette indices, so the swap of the font's
// colours has to come last.
Text title, subtitle;

// The height of the snow line at x, between 173.5 and 182.5; a larger value lies lower on the
// screen.
float street(float x) { return 178 + 3 * std::sin(x / 41.f + 0.3f) + 1.5f * std::sin(x / 13.f); }

// The glow goes down first, so that the frame and panes are painted over it; w and h are the full
// width and height.
void paint_window(float cx, float cy, float w, float h, bool lit) {
    if (lit)
        add_glow(cx - 16, cy - 14, cx + 16, cy + 14, rgb(255, 160, 60), [&](float x, float y) {
            float d = std::hypot((x - cx) / 1.3f, y - cy);
            // Taking away the value at distance 14 brings the glow down to exactly zero there, and
            // max keeps it from going negative farther out.
            return 0.45f * std::max(0.f, std::exp(-d / 5) - std::exp(-14.f / 5));
        });
    paint_shape(cx - w, cy - h, cx + w, cy + h, [&](float x, float y) { return box(x, y, cx, cy, w / 2, h / 2, 0.2f); },
                [&](float x, float y, float d) {
                    // Distances are negative inside a shape, so the outer 0.6 pixel becomes the
                    // frame; the second test adds an upright bar 0.7 pixel wide in the middle.
                    if (d > -0.6f || std::fabs(x - cx) < 0.35f) return rgb(40, 26, 30);
                    if (!lit) return rgb(30, 36, 70);
                    return mix(rgb(255, 232, 150), rgb(250, 160, 60), clamp01(std::hypot(x - cx, y - cy) / (w + h)));
                });
}

// A house with a steep snowy roof, front lit by the street from the left.
void paint_house(float left, float w, float h, float roof, Colour wall, unsigned seed) {
    // The foot is put two pixels below the snow line, so that the street's snow, painted after the
    // houses, covers it.
    float base = street(left + w / 2) + 2, top = base - h, right = left + w;
    paint_shape(left - 1, top - 1, right + 1, base + 1,
                [&](float x, float y) { return box(x, y, left + w / 2, base - h / 2, w / 2, h / 2, 0); },
                [&](float x, float y, float) {
                    // Brightness wavers between 0.93 and 1 down the wall, and each block of four
                    // pixels across shifts the wave, which breaks up the courses.
                    float bricks = 0.93f + 0.07f * std::fabs(std::sin(y * 1.9f + std::floor(x / 4) * 0.8f));
                    return scale(wall, bricks * (0.72f + 0.35f * (right - x) / w));
                });
    // The eaves stand out three pixels on either side; subtracting 0.8 from the distance swells
    // the triangle by that much and rounds its corners.
    auto roof_shape = [=](float x, float y) {
        return triangle(x, y, left - 3, top + 1, left + w / 2, top - roof, right + 3, top + 1) - 0.8f;
    };
    paint_shape(left - 6, top - roof - 3, right + 6, top + 3, roof_shape, [&](float x, float y, float d) {
        // Rises from 0 at 2.5 pixels inside the roof to 1 at its edge, which darkens the rim.
        float depth = smoothstep(-2.5f, 0, d);
        Colour c = mix(rgb(236, 240, 255), rgb(160, 172, 220), clamp01((y - top + roof) / roof * 0.4f + depth * 0.4f));
        return scale(c, 0.8f + 0.25f * (right - x) / w);
    });
    // Each house starts its own sequence from its seed, so changing one house leaves the lit
    // windows of the others as they were.
    Random rnd{seed};
    // A floor takes 11 pixels and a window about 9: the first house, 30 wide and 34 high, gets
    // three floors of three windows, centred at x = 11, 21 and 31.
    int floors = int(h / 11);
    int across = std::max(1, int(w / 9));
    for (int f = 0; f < floors; ++f)
        for (int i = 0; i < across; ++i) {
            float cx = left + (i + 0.5f) * w / across, cy = top + 6 + f * 11;
            paint_window(cx, cy, 3, 4, rnd.next() < 0.7f);
        }
}

// cx is a reference point and not the middle: the nave is centred on cx - 8, and the tower,
// steeple and star on cx + 20.
void paint_church(float cx) {
    float base = street(cx) + 2;
    Colour stone = rgb(96, 96, 132);
    // Nave and tower.
    paint_shape(cx - 30, base - 34, cx + 14, base + 1, [&](float x, float y) { return box(x, y, cx - 8, base - 16, 22, 16, 0); },
                [&](float x, float, float) { return scale(stone, 0.75f + 0.3f * (cx + 14 - x) / 44); });
    paint_shape(cx - 36, base - 52, cx + 20, base - 30, [&](float x, float y) { return triangle(x, y, cx - 33, base - 31, cx - 8, base - 50, cx + 17, base - 31) - 0.6f; },
                [&](float x, float y, float) { return mix(rgb(236, 240, 255), rgb(170, 180, 224), clamp01((y - base + 50) / 30 + (x - cx) / 90)); });
    paint_shape(cx + 10, base - 66, cx + 30, base + 1, [&](float x, float y) { return box(x, y, cx + 20, base - 32, 9, 33, 0); },
                [&](float x, float, float) { return scale(stone, 0.82f + 0.2f * (cx + 30 - x) / 20); });
    // The steeple, its snow and the star on its top.
    paint_shape(cx + 6, base - 96, cx + 34, base - 62, [&](float x, float y) { return triangle(x, y, cx + 9, base - 64, cx + 20, base - 92, cx + 31, base - 64) - 0.3f; },
                [&](float x, float y, float) {
                    Colour c = mix(rgb(60, 78, 110), rgb(40, 50, 86), clamp01((x - cx - 12) / 16));
                    // A band of snow 0.8 pixel thick every six rows; adding 200 keeps the argument
                    // of fmod from going negative for points a little above the screen.
                    return std::fmod(y + 200, 6.f) < 0.8f ? mix(c, rgb(220, 228, 250), 0.6f) : c;
                });
    add_glow(cx + 8, base - 108, cx + 32, base - 84, rgb(255, 220, 120), [&](float x, float y) {
        // The glow fades to zero at 11 pixels, inside the 12 that the box allows, so no edge
        // shows.
        float d = std::hypot(x - cx - 20, y - base + 96);
        return d > 11 ? 0.f : 0.7f * (1 - d / 11) * (1 - d / 11);
    });
    paint_shape(cx + 14, base - 102, cx + 26, base - 90, [&](float x, float y) {
        // Folding to dx and dy draws one quarter and mirrors it. The points reach 5.5 pixels along
        // the axes but only about 1.4 in each direction on the diagonals, which gives four sharp
        // rays.
        float dx = std::fabs(x - cx - 20), dy = std::fabs(y - base + 96);
        return std::min(dx * 3 + dy, dy * 3 + dx) - 5.5f;
    }, [](float, float, float) { return rgb(255, 240, 170); });
    // Clock face and arched windows.
    paint_shape(cx + 14, base - 60, cx + 26, base - 48, [&](float x, float y) { return circle(x, y, cx + 20, base - 54, 4); },
                [&](float x, float y, float d) {
                    // The rim and two hands: the longer points straight up and the shorter to the
                    // right, so the clock shows three.
                    if (d > -0.7f || segment(x, y, cx + 20, base - 54, cx + 20, base - 57) < 0.4f ||
                        segment(x, y, cx + 20, base - 54, cx + 22, base - 54) < 0.4f)
                        return rgb(40, 30, 30);
                    return rgb(250, 236, 180);
                });
    for (int i = 0; i < 3; ++i) paint_window(cx - 22 + i * 12, base - 18, 3, 6, true);
    paint_window(cx + 20, base - 34, 3, 6, true);
}

}  // namespace

void draw_intro_picture(picture_file::Picture& picture) {
    paint_night_sky(175, true);
    paint_stars(150, 120, 1993);
    paint_moon(40, 44, 13);
    paint_hill([](float x) { return 150 + 6 * std::sin(x / 33.f + 2) + 3 * std::sin(x / 12.f); }, rgb(120, 132, 186),
               rgb(70, 78, 132), 30);
    for (int i = 0; i < 18; ++i) {
        // Trees stand 18 pixels apart plus a shift below 9 that looks random but is fixed: tree 2
        // lands at 44 + 6.4 = 50.4.
        float x = 8 + i * 18.f + std::fmod(i * 7.7f, 9.f);
        // The sine has the same period and phase as the hill's main wave, so the trees rise and
        // fall with it.
        paint_pine(x, 154 + 4 * std::sin(x / 33.f + 2), 10 + std::fmod(i * 5.3f, 8.f), rgb(34, 52, 74), rgb(150, 162, 210), 300 + i);
    }

    layout_text(title, "gL0MbA!", 160, 22, 40, 0.14f, 0.16f);
    paint_lettering(title, 4.6f, golden_lettering, true);
    layout_text(subtitle, "GOD JUL", 160, 68, 10, 0.26f, 0.1f);
    paint_lettering(subtitle, 1.2f, snowy_lettering, false);

    paint_house(6, 30, 34, 14, rgb(150, 60, 50), 1);
    paint_house(38, 26, 24, 12, rgb(80, 110, 150), 2);
    paint_house(66, 34, 44, 16, rgb(170, 130, 70), 3);
    paint_church(128);
    paint_house(168, 28, 30, 14, rgb(120, 50, 70), 4);
    paint_house(198, 36, 40, 15, rgb(70, 120, 100), 5);
    paint_house(238, 24, 26, 11, rgb(150, 90, 60), 6);
    paint_house(264, 22, 36, 12, rgb(100, 80, 140), 7);
    paint_house(288, 30, 28, 13, rgb(160, 70, 60), 8);
    // Painted after the buildings to bury their feet, and before the lamps and Pelton, who stand
    // in front of it.
    paint_hill(street, rgb(238, 242, 255), rgb(160, 172, 222), 22);
    for (float x : {52.f, 232.f}) {
        // Street lamps.
        float base = street(x) + 2;
        paint_shape(x - 2, base - 26, x + 2, base + 1, [&](float px, float py) { return segment(px, py, x, base, x, base - 24) - 0.7f; },
                    [](float, float, float) { return rgb(30, 30, 40); });
        // The glow reaches zero 26 pixels to each side, just at the edge of its box.
        add_glow(x - 26, base - 50, x + 26, base + 6, rgb(255, 200, 110), [&](float px, float py) {
            float d = std::hypot(px - x, (py - base + 25) * 1.2f);
            return 0.55f * std::max(0.f, std::exp(-d / 8) - std::exp(-26.f / 8));
        });
        paint_shape(x - 3, base - 29, x + 3, base - 22, [&](float px, float py) { return circle(px, py, x, base - 25.5f, 2.2f); },
                    [](float, float, float) { return rgb(255, 240, 190); });
    }
    paint_pelton(286, 186, 0.3f, true, true);
    // The flakes come after everything else, so they fall in front of the whole scene.
    paint_snowfall(220, 2512, 1.1f);
    quantize_canvas(picture, 0.3f);

    // Keep the scroller's three colours: move the pixels that use them to
    // their nearest other colour, then give them their values.
    const uint8_t kept[3] = {shadow_colour, face_colour, background_colour};
    // Six-bit DAC values, in the order of kept: shadow, face, background.
    const uint8_t value[3][3] = {{46, 6, 8}, {63, 55, 18}, {1, 1, 7}};
    auto is_kept = [&](int i) { return i == kept[0] || i == kept[1] || i == kept[2]; };
    // Works from the quantized colours, so the new values may be written only after an entry's
    // pixels have been matched and moved.
    for (int k = 0; k < 3; ++k) {
        const uint8_t* c = &picture.palette[kept[k] * 3];
        int best = -1, best_d = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            // All three entries are barred, not just the current one: a background pixel sent to
            // the shadow entry, already dealt with, would stay there and take the font's colour.
            if (is_kept(i)) continue;
            const uint8_t* o = &picture.palette[i * 3];
            int d = (c[0] - o[0]) * (c[0] - o[0]) + (c[1] - o[1]) * (c[1] - o[1]) + (c[2] - o[2]) * (c[2] - o[2]);
            // On a tie the lowest index wins. The largest possible distance, 3 * 63 * 63 = 11907,
            // is far below the starting value, so best is always set.
            if (d < best_d) best_d = d, best = i;
        }
        for (uint8_t& p : picture.pixels)
            if (p == kept[k]) p = uint8_t(best);
    }
    for (int k = 0; k < 3; ++k) std::memcpy(&picture.palette[kept[k] * 3], value[k], 3);
}

}  // namespace introgen
