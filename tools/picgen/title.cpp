// The start-up picture: the magazine's title, golden with snow on its
// letters, over a winter night, and Pelton in his Santa hat looking over a
// snowdrift.
#include <cmath>

#include "tools/picgen/canvas.h"
#include "tools/picgen/pelton.h"
#include "tools/picgen/pictures.h"
#include "tools/picgen/quantize.h"
#include "tools/picgen/scenery.h"
#include "tools/picgen/lettering.h"

namespace picgen {

namespace {

// Each holds a pool of 4000 points, about 32 KB, and lives at file scope instead of on the stack.
Text title, subtitle;

float drift(float x) {
    // y grows downwards, so adding up to 8 lowers the snow around x 160, where Pelton is placed.
    float dip = 8 * std::exp(-std::pow((x - 160) / 34.f, 2.f));
    return 178 + dip + 4 * std::sin(x / 30.f + 1) + 2 * std::sin(x / 11.f);
}

// A wrapped present on the snow, with a ribbon cross and a bow.
void paint_present(float cx, float base, float w, float h, Colour paper, Colour ribbon) {
    float cy = base - h / 2;
    paint_shape(cx - w / 2 - 1, base - h - 1, cx + w / 2 + 1, base + 1,
                [&](float x, float y) { return box(x, y, cx, cy, w / 2, h / 2, 0.8f); },
                [&](float x, float y, float d) {
                    if (d > -0.7f) return scale(paper, 0.45f);
                    Colour c = (std::fabs(x - cx) < w * 0.09f || std::fabs(y - cy) < h * 0.09f) ? ribbon : paper;
                    // Diagonal stripes repeat every 5 units of x - y, with 1.2 of them darker. The
                    // 100 keeps the value positive where the presents stand, so fabs does not
                    // mirror the pattern.
                    float stripe = std::fmod(std::fabs(x - y + 100), 5.f) < 1.2f ? 0.9f : 1.f;
                    // Light falls from the left: the factor runs from 1.03 at the left edge to
                    // 0.73 at the right.
                    return scale(c, (0.78f + 0.3f * (cx - x) / w + 0.1f) * stripe);
                });
    for (int side : {-1, 1})
        paint_shape(cx - w / 2, base - h - w * 0.4f, cx + w / 2, base - h + 2,
                    [&](float x, float y) { return turned_ellipse(x, y, cx + side * w * 0.14f, base - h - w * 0.12f, w * 0.16f, w * 0.09f, side * -0.5f); },
                    [&](float, float, float d) { return d > -0.5f ? scale(ribbon, 0.5f) : ribbon; });
}

}  // namespace

void draw_title(picture_file::Picture& picture) {
    paint_night_sky(170, false);
    paint_stars(120, 150, 43);
    paint_hill([](float x) { return 150 + 8 * std::sin(x / 40.f) + 3 * std::sin(x / 14.f + 1); }, rgb(150, 162, 214),
               rgb(84, 94, 150), 30);
    for (float x : {14.f, 44.f, 274.f, 304.f}) {
        float h = 40 + std::fmod(x * 3.7f, 18.f);
        paint_pine(x, 182, h, rgb(22, 60, 54), rgb(230, 236, 255), unsigned(x * 3));
    }

    // The baseline lies at 12 + 50 = 62 and the centre line of the g ends at 77, above the
    // subtitle's top at 83.
    layout_text(title, "gL0MbA!", 160, 12, 50, 0.14f, 0.16f);
    paint_lettering(title, 5.6f, golden_lettering, true);
    layout_text(subtitle, "CHRISTMAS ISSUE", 160, 83, 11, 0.22f, 0.16f);
    paint_lettering(subtitle, 1.25f, snowy_lettering, false);

    // Painted before the drift, so the snow covers whatever of him lies below its crest.
    paint_pelton(160, 155, 0.58f, true, true);
    paint_hill(drift, rgb(240, 244, 255), rgb(170, 182, 226), 24);
    // Each present takes its foot from the drift at its own x, a few pixels below the crest. They
    // follow the drift, or it would bury them.
    paint_present(104, drift(104) + 3, 22, 16, rgb(200, 30, 40), rgb(255, 214, 90));
    paint_present(124, drift(124) + 4, 14, 11, rgb(30, 120, 70), rgb(240, 240, 255));
    paint_present(214, drift(214) + 3, 20, 18, rgb(40, 80, 180), rgb(255, 80, 90));
    // Flakes come after everything else, so they also fall in front of the letters, and the
    // finished canvas is then quantized.
    paint_snowfall(200, 17, 1.0f);
    quantize_canvas(picture, 0.3f);
}

}  // namespace picgen
