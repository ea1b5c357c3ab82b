/*
 * Paints text that is already laid out in layers from back to front: shadow, rim, face, then
 * optional snow. The layers share one stroke distance, widened or shifted, so the order decides
 * what stays visible round the face.
 */
#include "tools/picgen/lettering.h"

#include <cmath>

namespace picgen {

const LetteringStyle golden_lettering = {rgb(110, 14, 22), rgb(255, 248, 170), rgb(255, 196, 40), rgb(214, 92, 18)};
const LetteringStyle snowy_lettering = {rgb(120, 12, 24), rgb(255, 255, 255), rgb(236, 240, 255), rgb(190, 204, 246)};

void paint_lettering(const Text& t, float half, const LetteringStyle& style, bool snow) {
    Colour rim = style.rim, top = style.top, middle = style.middle, bottom = style.bottom;
    float x0 = t.left - 12, y0 = t.top - 12, x1 = t.right + 12, y1 = t.bottom + 12;
    auto body = [&](float x, float y) { return text_distance(t, x, y) - half; };
    // Sampling 2.5 to the left and 3.5 up moves the shadow right and down, hence the larger box.
    paint_shape(x0, y0, x1 + 6, y1 + 6, [&](float x, float y) { return body(x - 2.5f, y - 3.5f) - half * 0.45f; },
                [](float, float, float d) { return scale(rgb(2, 2, 12), 1 + d * 0.05f); }, 0.6f);
    paint_shape(x0, y0, x1, y1, [&](float x, float y) { return body(x, y) - half * 0.42f; },
                [&](float, float, float) { return rim; });
    // For a text box 29 high the gradient runs from 2 to 22 below the top; v is clamped beyond
    // that.
    float ty = t.top + 0.1f * (t.bottom - t.top) / 1.45f, by = ty + (t.bottom - t.top) / 1.45f;
    paint_shape(x0, y0, x1, y1, body, [&](float x, float y, float d) {
        float v = clamp01((y - ty) / (by - ty));
        Colour c = v < 0.45f ? mix(top, middle, v / 0.45f) : mix(middle, bottom, (v - 0.45f) / 0.55f);
        // Bevel: lighter where the face turns to the upper left.
        float slope = body(x + 0.6f, y + 0.6f) - body(x - 0.6f, y - 0.6f);
        float edge = 1 - smoothstep(0, half * 0.7f, -d);
        // slope is negative on upper-left edges, so the factor exceeds 1 there and drops below 1
        // on lower-right ones.
        c = scale(c, 1 - 0.45f * slope * edge);
        float sheen = std::exp(-std::pow((v - 0.3f) / 0.08f, 2.f)) * 0.25f;
        return add(c, scale(rgb(255, 255, 230), sheen));
    });
    if (!snow) return;
    paint_shape(x0, y0, x1, y1,
                [&](float x, float y) {
                    float lump = 1.1f * (value_noise(x * 0.35f, 1, 71) - 0.5f);
                    float above = body(x, y - half * 0.75f - lump);
                    // Cuts a lowered copy of the text out of a slightly swollen one. With half 2
                    // the copy sits 1.5 lower, give or take 0.55, which leaves a cap on upper
                    // edges.
                    return intersect(body(x, y) - 0.9f, -above);
                },
                [](float, float y, float) { return mix(rgb(255, 255, 255), rgb(206, 220, 250), 0.5f + 0.5f * std::sin(y)); });
}

}  // namespace picgen
