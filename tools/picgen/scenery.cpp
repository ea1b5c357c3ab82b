/*
 * Paints winter scenery in layers onto the shared canvas, so callers work from back to front and
 * later pieces cover earlier ones. Solid pieces pair a signed distance, negative inside, with a
 * colour function, while glows add light to what is already there. Positions are in picture pixels
 * with y downwards. Scattered details draw from a generator seeded by the caller, so the same
 * arguments give the same picture.
 */
#include "tools/picgen/scenery.h"

#include <cmath>

namespace picgen {

void paint_night_sky(float horizon, bool aurora) {
    Colour top = rgb(4, 6, 28), middle = rgb(16, 24, 70), low = rgb(58, 62, 120);
    paint_all([&](float x, float y) {
        float t = clamp01(y / horizon);
        // With a horizon of 150, the middle colour is reached at y 90 and the low colour at 150,
        // which then holds all the way down.
        Colour c = t < 0.6f ? mix(top, middle, t / 0.6f) : mix(middle, low, (t - 0.6f) / 0.4f);
        if (aurora) {
            // Curtains: a bright lower edge with rays fading upwards.
            float edge = 62 + 10 * std::sin(x / 47.f + 0.7f) + 4 * std::sin(x / 17.f + 2);
            // The light falls off quickly below the edge and slowly above it: 5 pixels below
            // leaves about 2%, while 20 pixels above still leaves 37%.
            float shape = y > edge ? std::exp(-std::pow((y - edge) / 2.5f, 2.f)) : std::exp(-(edge - y) / 20.f);
            // The noise shifts the phase of the sine, so the rays are unevenly spaced. The floor
            // of 0.45 keeps the curtain joined between them.
            float rays = 0.45f + 0.55f * std::pow(0.5f + 0.5f * std::sin(x / 2.9f + 6 * value_noise(x / 23.f, 1, 3)), 2.f);
            float fade = smoothstep(10, 80, x) * (1 - smoothstep(170, 240, x));
            float a = shape * rays * fade * 0.5f;
            Colour tint = mix(rgb(40, 190, 120), rgb(110, 60, 170), clamp01((edge - y) / 40.f));
            c = add(c, scale(tint, a));
        }
        return c;
    });
}

void paint_stars(int count, float bottom, unsigned seed) {
    // The order of the draws fixes the sky: one more or one fewer draw in the loop moves every
    // later star.
    Random rnd{seed};
    for (int i = 0; i < count; ++i) {
        // Multiplying two draws favours small values, so the stars gather towards the top.
        float x = rnd.next() * picture_width, y = rnd.next() * rnd.next() * bottom;
        float bright = 0.35f + 0.65f * rnd.next();
        float r = 0.3f + 0.45f * rnd.next() * bright;
        Colour c = mix(rgb(200, 210, 255), rgb(255, 240, 200), rnd.next());
        paint_shape(x - 2, y - 2, x + 2, y + 2, [&](float px, float py) { return circle(px, py, x, y, r); },
                    [&](float, float, float) { return c; }, bright);
        if (bright > 0.9f) {
            // The brightest twinkle: a small soft cross.
            add_glow(x - 4, y - 4, x + 4, y + 4, c, [&](float px, float py) {
                float dx = std::fabs(px - x), dy = std::fabs(py - y);
                // Two crossed streaks, each long on one axis and thin on the other. Both are 1 at
                // the centre, so the half brings their sum back to 1.
                return 0.5f * (std::exp(-dy * 3) * std::exp(-dx * 0.9f) + std::exp(-dx * 3) * std::exp(-dy * 0.9f));
            });
        }
    }
}

void paint_moon(float cx, float cy, float r) {
    // The box ends three radii beyond the rim, where the halo is down to about 0.02, so its square
    // outline does not show.
    add_glow(cx - 4 * r, cy - 4 * r, cx + 4 * r, cy + 4 * r, rgb(120, 130, 170), [&](float x, float y) {
        float d = std::hypot(x - cx, y - cy) - r;
        return d < 0 ? 0.f : 0.55f * std::exp(-d / (0.9f * r));
    });
    paint_shape(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, [&](float x, float y) { return circle(x, y, cx, cy, r); },
                [&](float x, float y, float) {
                    // Lit from the lower left a little less: a soft terminator.
                    float nx = (x - cx) / r, ny = (y - cy) / r;
                    float shade = 0.86f + 0.14f * clamp01(1 - (nx - ny + 1) / 2.4f);
                    // Noise is sampled in units of the radius, so the spots keep their pattern
                    // wherever the moon is placed and whatever its size.
                    float spots = value_noise(nx * 3 + 5, ny * 3 + 5, 11);
                    Colour c = mix(rgb(255, 250, 228), rgb(208, 204, 192), smoothstep(0.55f, 0.8f, spots));
                    return scale(c, shade);
                });
}

void paint_pine(float cx, float base, float height, Colour needles, Colour snow, unsigned seed) {
    Random rnd{seed};
    float trunk_h = height * 0.12f;
    float tw = std::max(1.2f, height * 0.05f);
    paint_shape(cx - tw - 1, base - trunk_h - 2, cx + tw + 1, base + 1,
                [&](float x, float y) { return box(x, y, cx, base - trunk_h / 2, tw, trunk_h / 2 + 0.5f, 0.3f); },
                [&](float, float, float) { return rgb(52, 34, 28); });
    const int tiers = 4;
    float crown = height - trunk_h;
    for (int t = 0; t < tiers; ++t) {
        // Tiers overlap; lower ones are wider.
        float top = base - height + crown * (t * 0.22f);
        // For a height of 100 the trunk takes 12 and the crown 88. The tiers then span 100 to 75,
        // 81 to 54, 61 to 33 and 42 to 12 above the foot, so each tip is hidden behind the tier
        // above or overlaps it, and the last tier rests on the trunk.
        float bottom = base - trunk_h - crown * (0.72f - t * 0.24f) * (t == tiers - 1 ? 0 : 1);
        if (t == tiers - 1) bottom = base - trunk_h;
        float half = crown * (0.2f + 0.1f * t);
        // Shifts only the lower corners, by at most 5% of the half width, while the tip stays on
        // the axis.
        float wobble = (rnd.next() - 0.5f) * half * 0.1f;
        auto tier = [=](float x, float y) {
            return triangle(x, y, cx, top, cx - half + wobble, bottom, cx + half + wobble, bottom);
        };
        paint_shape(cx - half - 2, top - 2, cx + half + 2, bottom + 2, tier, [&](float x, float y, float) {
            float side = clamp01((x - cx) / half * 0.5f + 0.5f);  // light from the right
            return scale(needles, 0.65f + 0.5f * side + 0.1f * value_noise(x, y * 2, 5));
        });
        // Snow lies on the upper edges: the tier less itself moved down.
        float depth = std::max(1.2f, (bottom - top) * 0.28f);
        paint_shape(cx - half - 2, top - 2, cx + half + 2, bottom + 2,
                    [&](float x, float y) {
                        // Varies the snow's thickness by up to 45% either way, so the band never
                        // closes. The noise row depends on the tier, which gives each one its own
                        // lumps.
                        float lump = (value_noise(x * 0.5f, 3.f * t, int(seed)) - 0.5f) * depth * 0.9f;
                        return subtract(tier(x, y), tier(x, y - depth - lump));
                    },
                    [&](float x, float, float) {
                        float side = clamp01((x - cx) / half * 0.5f + 0.5f);
                        return scale(snow, 0.8f + 0.22f * side);
                    });
    }
}

void paint_snowfall(int count, unsigned seed, float max_size) {
    Random rnd{seed};
    for (int i = 0; i < count; ++i) {
        float x = rnd.next() * picture_width, y = rnd.next() * picture_height;
        // The product makes large flakes rare. max_size is added to the base of 0.35, so 1.2
        // allows radii up to 1.55.
        float size = 0.35f + max_size * rnd.next() * rnd.next();
        float soft = 0.6f + 0.4f * rnd.next();
        paint_shape(x - size - 2, y - size - 2, x + size + 2, y + size + 2,
                    [&](float px, float py) { return circle(px, py, x, y, size); },
                    [&](float, float, float d) { return mix(rgb(255, 255, 255), rgb(200, 215, 255), clamp01(1 + d / size)); },
                    soft);
    }
}

}  // namespace picgen
