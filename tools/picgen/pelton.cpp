// Pelton, drawn part by part from the back to the front. Parts are given in
// the head's own units (about 100 wide) and painted through one frame that
// places and sizes the head in the picture.
#include "tools/picgen/pelton.h"

#include <cmath>

#include "tools/picgen/canvas.h"
#include "tools/picgen/lettering.h"
#include "tools/picgen/pictures.h"
#include "tools/picgen/quantize.h"
#include "tools/picgen/scenery.h"

namespace picgen {

namespace {

// Maps head units to picture pixels: x = ox + u * size. With ox 160 and size 0.5, u = -50 lands on
// x = 135.
struct Frame {
    float ox, oy, size;
};
// Shared by every part() call, so it must be set before any part is painted; paint_pelton does
// this first.
Frame frame;

const Colour outline = rgb(58, 32, 22);
const float outline_width = 1.3f;  // head units

// Paints a part whose distance and colour are given in head units.
template <typename Distance, typename ColourAt>
void part(float u0, float v0, float u1, float v1, Distance distance, ColourAt colour, float opacity = 1) {
    const Frame f = frame;
    // Distances are scaled back to pixels so that the soft edge stays one sample wide at any size.
    // The colour function gets d in head units again, which keeps outlines in proportion to the
    // head.
    paint_shape(f.ox + u0 * f.size, f.oy + v0 * f.size, f.ox + u1 * f.size, f.oy + v1 * f.size,
                [&](float x, float y) { return distance((x - f.ox) / f.size, (y - f.oy) / f.size) * f.size; },
                [&](float x, float y, float d) { return colour((x - f.ox) / f.size, (y - f.oy) / f.size, d / f.size); },
                opacity);
}

// Soft light from the upper left, darker towards the rim, with a little
// fur grain; an outline along the edge.
Colour fur(Colour base, float u, float v, float cx, float cy, float r, float d, bool outlined = true) {
    // The outline lies inside the shape, in its outer 1.3 units. Parts that draw their own edge,
    // or sit within another part's outline, pass false.
    if (outlined && d > -outline_width) return outline;
    // cx, cy and r describe a rough ball for the shading, not the part's exact shape. The factor
    // is 1.1 at the centre and about 0.88 at r straight below it.
    float light = 1.1f - 0.26f * ((u - cx) * 0.5f + (v - cy) * 0.85f) / r;
    float rim = 0.84f + 0.16f * smoothstep(0, 6, -d);
    // The lower frequency along v stretches the noise into upright streaks.
    float grain = 0.96f + 0.06f * value_noise(u * 0.9f, v * 0.35f, 21);
    return scale(base, light * rim * grain);
}

const Colour tan = rgb(222, 156, 84), cream = rgb(252, 234, 204), brown = rgb(132, 76, 42);

// Also used to clip the eye patch, so a change here moves both. Where the two ellipses are equally
// far away, the blend lowers the distance by a quarter of 10, swelling the join by 2.5 units; the
// box given to part() needs room for that.
float head_shape(float u, float v) { return blend(ellipse(u, v, 0, -2, 46, 42), ellipse(u, v, 0, 16, 41, 30), 10); }

void paint_body() {
    auto shoulders = [](float u, float v) { return blend(ellipse(u, v, 0, 108, 62, 50), ellipse(u, v, 0, 60, 30, 30), 14); };
    part(-70, 40, 70, 170, shoulders, [&](float u, float v, float d) { return fur(tan, u, v, 0, 90, 60, d); });
    // Adding outline_width to the shoulder distance shrinks that shape by 1.3, so the cream chest
    // cannot cover the shoulders' outline.
    part(-40, 50, 40, 170, [&](float u, float v) { return intersect(ellipse(u, v, 0, 110, 28, 44), shoulders(u, v) + outline_width); },
         [&](float u, float v, float d) { return fur(cream, u, v, 0, 100, 40, d, false); });
    // The red collar and its gold tag.
    part(-48, 38, 48, 72, [](float u, float v) { return curve(u, v, -34, 44, 0, 66, 34, 44) - 5; },
         [](float u, float, float d) {
             if (d > -outline_width) return outline;
             // The collar is 5 units to each side of its curve, so d runs from -5 to 0. band peaks
             // at d = -3 and falls to a third on the centre line, giving two bright lines along
             // the strap.
             float band = 1 - std::fabs(d + 3) / 3;
             return scale(rgb(206, 28, 40), 0.75f + 0.35f * band - 0.002f * u);
         });
    part(-10, 51, 10, 75, [](float u, float v) { return circle(u, v, 0, 62, 7.5f); }, [](float u, float v, float d) {
        if (d > -outline_width) return rgb(120, 80, 20);
        float shine = clamp01(1 - std::hypot(u + 2.5f, v - 59.5f) / 6);
        return mix(rgb(214, 160, 40), rgb(255, 244, 170), shine);
    });
}

void paint_ears() {
    for (int side : {-1, 1}) {
        // side mirrors both the position and the turn, so the lower ends of both ears swing
        // outwards.
        float cu = side * 47.f, angle = side * -0.22f;
        part(cu - 22, -34, cu + 22, 42, [=](float u, float v) { return turned_ellipse(u, v, cu, 4, 13.5f, 31, angle); },
             [=](float u, float v, float d) { return fur(brown, u, v, cu, 4, 30, d); });
    }
}

void paint_face() {
    part(-50, -48, 50, 48, head_shape, [](float u, float v, float d) { return fur(tan, u, v, 0, 2, 45, d); });
    // A brown patch round the right eye, inside the head's outline.
    part(2, -26, 38, 8, [](float u, float v) { return intersect(ellipse(u, v, 19, -9, 15, 14), head_shape(u, v) + outline_width); },
         [](float u, float v, float d) { return fur(rgb(168, 98, 52), u, v, 19, -9, 15, d, false); });
    // Cheek puffs of the muzzle.
    auto muzzle = [](float u, float v) { return blend(ellipse(u, v, -11, 22, 17, 13.5f), ellipse(u, v, 11, 22, 17, 13.5f), 6); };
    part(-30, 6, 30, 38, muzzle, [](float u, float v, float d) {
        // A thinner, lighter line than the usual outline keeps the muzzle from looking cut out of
        // the face.
        if (d > -0.9f) return scale(outline, 1.6f);
        return fur(cream, u, v, 0, 20, 22, d, false);
    });
    for (int side : {-1, 1})
        part(side * 29.f - 8, 6, side * 29.f + 8, 18, [=](float u, float v) { return ellipse(u, v, side * 30.f, 11, 6, 3.8f); },
             [](float, float, float) { return rgb(244, 120, 120); }, 0.35f);

    // The open mouth with its tongue, then the smile over its top edge.
    auto mouth = [](float u, float v) { return intersect(ellipse(u, v, 0, 29.5f, 10.5f, 8), 26.5f - v); };
    // Intersecting with 26.5 - v keeps only what lies below v = 26.5, which gives the mouth a flat
    // top. Its ellipse ends at 37.5.
    part(-12, 24, 12, 40, mouth, [](float, float v, float d) {
        if (d > -1.0f) return outline;
        return mix(rgb(120, 24, 36), rgb(70, 12, 22), clamp01((v - 26) / 8));
    });
    // Cut flat at 30.5 and reaching down to 45.5, the tongue starts inside the mouth and hangs 8
    // units below it. It must be painted after the mouth.
    part(-6, 28, 12, 48, [](float u, float v) { return intersect(ellipse(u, v, 2.5f, 37, 6.5f, 8.5f), 30.5f - v); },
         [](float u, float v, float d) {
             if (d > -1.0f) return rgb(150, 40, 60);
             if (std::fabs(u - 2.5f) < 0.55f && v > 33 && v < 42) return rgb(200, 70, 90);
             return mix(rgb(255, 150, 166), rgb(226, 88, 112), clamp01((u + 2) / 10));
         });
    auto smile = [](float u, float v) {
        float left = curve(u, v, -15, 23, -7, 31, 0, 25), right = curve(u, v, 0, 25, 7, 31, 15, 23);
        // The curves and the line under the nose are plain unsigned distances; taking off 0.9
        // turns them into strokes 1.8 units thick.
        return std::min(std::min(left, right), segment(u, v, 0, 18, 0, 25)) - 0.9f;
    };
    part(-17, 16, 17, 32, smile, [](float, float, float) { return outline; });

    // Nose: a soft rounded triangle with a shine.
    auto nose = [](float u, float v) { return blend(ellipse(u, v, 0, 11, 10.5f, 6.5f), circle(u, v, 0, 15, 4.5f), 4); };
    part(-12, 2, 12, 22, nose, [](float u, float v, float d) {
        // Dividing by 4 and 2 makes the shine a flat oval that fades to nothing at its rim.
        float shine = clamp01(1 - std::hypot((u + 3.5f) / 4, (v - 8.8f) / 2));
        return mix(scale(rgb(44, 34, 40), 0.8f + 0.2f * smoothstep(0, 3, -d)), rgb(190, 180, 200), shine * 0.8f);
    });

    // Each eye is built up in order: white, iris, pupil, two highlights, then the brow. Moving a
    // layer earlier would hide it under the next ones.
    for (int side : {-1, 1}) {
        float cu = side * 17.f;
        part(cu - 11, -21, cu + 11, 5, [=](float u, float v) { return ellipse(u, v, cu, -8, 9, 11); },
             [=](float u, float v, float d) {
                 if (d > -outline_width) return outline;
                 // side * (u - cu) is positive towards the outer corner, so both whites darken
                 // outwards as well as downwards.
                 return mix(rgb(255, 255, 255), rgb(210, 210, 226), clamp01((v + 12) / 20 + 0.1f * side * (u - cu) / 9));
             });
        // Shifts the iris 0.8 units towards the nose: for side 1 it sits at 16.2 instead of 17.
        float iu = cu - side * 0.8f, iv = -6;
        // The second ellipse is the eye white with both half-axes one unit shorter, a limit the
        // iris cannot cross.
        part(iu - 7, iv - 7, iu + 7, iv + 7, [=](float u, float v) { return intersect(circle(u, v, iu, iv, 6.3f), ellipse(u, v, cu, -8, 8, 10)); },
             [=](float, float v, float) { return mix(rgb(128, 78, 38), rgb(66, 38, 20), clamp01((iv - v + 6) / 10)); });
        part(iu - 5, iv - 5, iu + 5, iv + 5, [=](float u, float v) { return circle(u, v, iu, iv, 3.8f); },
             [](float, float, float) { return rgb(16, 10, 12); });
        // The offsets ignore side on purpose: both eyes catch the light at the upper left, as the
        // fur does.
        part(iu - 5, iv - 6, iu + 1, iv, [=](float u, float v) { return circle(u, v, iu - 2.2f, iv - 2.6f, 2.1f); },
             [](float, float, float) { return rgb(255, 255, 255); });
        part(iu, iv, iu + 4, iv + 4, [=](float u, float v) { return circle(u, v, iu + 2.3f, iv + 2.2f, 0.9f); },
             [](float, float, float) { return rgb(255, 255, 255); }, 0.9f);
        // Raised brows: a happy, curious look.
        part(cu - 10, -30, cu + 10, -18, [=](float u, float v) { return curve(u, v, cu - 7 * side, -21.5f, cu, -26, cu + 7 * side, -23) - 1.1f; },
             [](float, float, float) { return outline; });
    }
}

void paint_santa_hat() {
    auto hat = [](float u, float v) {
        // The low ellipse forms the base on the head and the triangle leans to a tip at (50, -90);
        // blending over 9 units hides the joint.
        return blend(ellipse(u, v, 0, -42, 42, 14), triangle(u, v, -38, -42, 38, -48, 50, -90), 9);
    };
    part(-46, -94, 60, -22, hat, [](float u, float v, float d) {
        if (d > -outline_width) return rgb(90, 10, 18);
        float fold = 0.92f + 0.08f * std::sin(u * 0.18f + v * 0.1f);
        return scale(fur(rgb(214, 30, 42), u, v, 0, -50, 40, d, false), fold);
    });
    // Noise shifts the distance by up to 0.8 either way, so the edge wobbles like wool. Bumps are
    // about 2 units wide, as the noise cells are 1 / 0.45 across.
    auto fluffy = [](float d, float u, float v) { return d + 1.6f * (value_noise(u * 0.45f, v * 0.45f, 33) - 0.5f); };
    // The fur band is painted after the hat so that it covers the hat's lower edge.
    part(-58, -52, 58, -22, [=](float u, float v) { return fluffy(segment(u, v, -46, -35, 46, -38) - 7.5f, u, v); },
         [](float u, float v, float d) {
             if (d > -1.0f) return rgb(150, 150, 170);
             return scale(mix(rgb(255, 255, 255), rgb(214, 216, 232), clamp01((v + 39) / 10)), 0.96f + 0.06f * value_noise(u, v, 5));
         });
    // Centred close to the hat's tip, so the ball hides the point.
    part(40, -100, 64, -76, [=](float u, float v) { return fluffy(circle(u, v, 52, -91, 8.5f), u, v); },
         [](float u, float v, float d) {
             if (d > -1.0f) return rgb(150, 150, 170);
             return mix(rgb(255, 255, 255), rgb(200, 204, 226), clamp01(std::hypot(u - 49, v + 94) / 12));
         });
}

void paint_bokeh(unsigned seed) {
    Random rnd{seed};
    const Colour lights[] = {rgb(255, 90, 70), rgb(255, 200, 90), rgb(255, 150, 60), rgb(170, 255, 190)};
    for (int i = 0; i < 18; ++i) {
        // The three draws happen left to right, so a seed fixes the layout. Adding, removing or
        // reordering a draw changes all later lights.
        float x = rnd.next() * 320, y = rnd.next() * 200, r = 4 + rnd.next() * 11;
        Colour c = lights[i % 4];
        add_glow(x - r - 2, y - r - 2, x + r + 2, y + r + 2, c, [&](float px, float py) {
            float d = std::hypot(px - x, py - y) / r;
            // Discs are brighter towards the rim: 0.132 at the centre, about 0.196 at d = 0.85,
            // then a fade to 0 at the edge. The light is added, so overlapping discs brighten each
            // other.
            return d > 1 ? 0.f : 0.22f * (0.6f + 0.4f * d * d) * (1 - smoothstep(0.85f, 1.f, d));
        });
    }
}

}  // namespace

// Later parts cover earlier ones: the head hides the top of the shoulders, the ears hang over the
// sides of the face, and the hat goes over both. The frame stays set afterwards, so two heads
// cannot be painted at the same time.
void paint_pelton(float ox, float oy, float size, bool santa_hat, bool body) {
    frame = Frame{ox, oy, size};
    if (body) paint_body();
    paint_face();
    paint_ears();
    if (santa_hat) paint_santa_hat();
}

// The order matters: the background overwrites every sample left by an earlier picture, lights and
// snowfall go behind the dog, and the name is laid out before it is painted. Quantizing comes
// last, as paint added later would not reach the picture.
void draw_pelton_portrait(picture_file::Picture& picture) {
    paint_all([](float x, float y) {
        // Dividing x by 1.3 makes the glow wider than it is high. It is lightest at (160, 90), and
        // d reaches about 0.95 at the top corners.
        float d = std::hypot((x - 160) / 1.3f, y - 90) / 160;
        return mix(rgb(36, 100, 76), rgb(6, 30, 26), smoothstep(0, 1, d));
    });
    paint_bokeh(12);
    paint_snowfall(90, 99, 0.8f);
    paint_pelton(160, 104, 1.0f, true, true);
    static Text name;
    layout_text(name, "PELTON", 52, 170, 14, 0.2f, 0.16f);
    paint_lettering(name, 2.0f, golden_lettering, true);
    quantize_canvas(picture, 0.3f);
}

}  // namespace picgen
