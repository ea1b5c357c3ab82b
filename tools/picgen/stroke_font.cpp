/*
 * Turns a line of text into polylines and measures how far a point is from them. layout_text looks
 * up each letter, parses its run string, flattens arcs into short segments and appends everything
 * to the pools in Text, where glyphs refer to runs and runs to points by index. text_distance then
 * walks the same indices, so layout_text must have filled the Text first. Characters without a
 * glyph are left out of both the width and the layout.
 */
#include "tools/picgen/stroke_font.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tools/picgen/canvas.h"

namespace picgen {

namespace {

// Each letter: its advance width and its runs, in cap heights (y 0 at the
// top of the capitals, 1 on the baseline, y downwards). "L x y x y ..." is a
// straight run through the points, "A cx cy rx ry from to" an arc of an
// ellipse from one angle to the other in degrees (0 right, 90 down).
struct GlyphDef {
    char ch;
    float width;
    const char* runs;
};

// Upper and lower case are separate entries. Dots are straight runs between two equal points,
// which stay a point with a distance of its own and so become round when stroked. Angles may run
// backwards: C goes from -40 down to -320 and leaves its gap on the right.
const GlyphDef glyphs[] = {
    {'g', 0.66f, "A 0.3 0.73 0.25 0.26 0 360; L 0.55 0.47 0.55 1.08; A 0.3 1.08 0.25 0.22 0 155"},
    {'b', 0.66f, "L 0.1 0 0.1 1; A 0.35 0.73 0.25 0.26 0 360"},
    {'0', 0.7f, "A 0.35 0.5 0.26 0.48 0 360; L 0.2 0.8 0.5 0.2"},
    {'!', 0.24f, "L 0.1 0 0.1 0.64; L 0.1 0.97 0.1 0.97"},
    {'A', 0.74f, "L 0.03 1 0.37 0 0.71 1; L 0.15 0.66 0.59 0.66"},
    {'B', 0.68f, "L 0.36 0 0.1 0 0.1 1 0.38 1; A 0.36 0.25 0.22 0.25 -90 90; L 0.36 0.5 0.1 0.5; A 0.38 0.75 0.24 0.25 -90 90"},
    {'C', 0.72f, "A 0.38 0.5 0.32 0.48 -40 -320"},
    {'D', 0.74f, "L 0.3 0 0.1 0 0.1 1 0.3 1; A 0.3 0.5 0.34 0.5 90 -90"},
    {'E', 0.64f, "L 0.6 0 0.1 0 0.1 1 0.6 1; L 0.1 0.5 0.48 0.5"},
    {'G', 0.76f, "A 0.38 0.5 0.32 0.48 -40 -350; L 0.7 0.58 0.44 0.58"},
    {'H', 0.72f, "L 0.1 0 0.1 1; L 0.62 0 0.62 1; L 0.1 0.5 0.62 0.5"},
    {'I', 0.22f, "L 0.1 0 0.1 1"},
    {'J', 0.6f, "L 0.5 0 0.5 0.72; A 0.28 0.72 0.22 0.28 0 165"},
    {'K', 0.68f, "L 0.1 0 0.1 1; L 0.62 0 0.1 0.62; L 0.28 0.44 0.64 1"},
    {'L', 0.62f, "L 0.1 0 0.1 1 0.6 1"},
    {'M', 0.86f, "L 0.08 1 0.08 0 0.42 0.62 0.76 0 0.76 1"},
    {'N', 0.72f, "L 0.1 1 0.1 0 0.62 1 0.62 0"},
    {'O', 0.78f, "A 0.38 0.5 0.32 0.48 0 360"},
    {'P', 0.68f, "L 0.1 1 0.1 0 0.36 0; A 0.36 0.27 0.26 0.27 -90 90; L 0.36 0.54 0.1 0.54"},
    {'R', 0.7f, "L 0.1 1 0.1 0 0.36 0; A 0.36 0.26 0.25 0.26 -90 90; L 0.36 0.52 0.1 0.52; L 0.34 0.52 0.64 1"},
    {'S', 0.64f, "A 0.33 0.26 0.24 0.24 -20 -270; A 0.33 0.74 0.26 0.26 -90 160"},
    {'T', 0.66f, "L 0 0 0.64 0; L 0.32 0 0.32 1"},
    {'U', 0.72f, "L 0.1 0 0.1 0.68; A 0.36 0.68 0.26 0.32 180 0; L 0.62 0.68 0.62 0"},
    {'V', 0.72f, "L 0.02 0 0.36 1 0.7 0"},
    {'W', 0.92f, "L 0.02 0 0.24 1 0.46 0.3 0.68 1 0.9 0"},
    {'Y', 0.7f, "L 0.02 0 0.35 0.5 0.68 0; L 0.35 0.5 0.35 1"},
    {'.', 0.24f, "L 0.1 0.97 0.1 0.97"},
    {'-', 0.5f, "L 0.08 0.56 0.42 0.56"},
    {' ', 0.36f, ""},
};

// Returns null for a character without a glyph, and both callers then skip it.
const GlyphDef* find_glyph(char ch) {
    for (const GlyphDef& g : glyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

struct Placement {
    float x, top, cap, slant;
};

void add_point(Text& t, const Placement& p, float gx, float gy) {
    // Points beyond the pool are dropped silently, so an overlong text loses strokes but never
    // writes past the array.
    if (t.point_count >= Text::max_points) return;
    float y = p.top + gy * p.cap;
    // The lean is zero on the baseline. With a cap of 50 and a slant of 0.16, the top of a capital
    // moves 8 pixels right, while a descender at 1.3 moves 2.4 left.
    float x = p.x + gx * p.cap + p.slant * (1 - gy) * p.cap;
    t.point[t.point_count++] = TextPoint{x, y};
}

// Reads one kind letter and then numbers until strtof finds none, which happens at the semicolon
// or the end of the string.
void add_runs(Text& t, const GlyphDef& g, const Placement& p) {
    const char* s = g.runs;
    while (*s) {
        while (*s == ' ' || *s == ';') ++s;
        if (!*s) break;
        char kind = *s++;
        float v[64];
        int n = 0;
        char* end = nullptr;
        for (;;) {
            float value = strtof(s, &end);
            if (end == s || n >= 64) break;
            v[n++] = value;
            s = end;
        }
        if (t.run_count >= Text::max_runs) return;
        int first = t.point_count;
        if (kind == 'L') {
            for (int i = 0; i + 1 < n; i += 2) add_point(t, p, v[i], v[i + 1]);
        } else if (kind == 'A' && n == 6) {
            const float to_rad = 3.14159265f / 180;
            // One step for each 8 degrees but at least 4: a full circle takes 45 steps and a sweep
            // of 155 degrees takes 19. The loop includes both ends, so a full circle closes.
            int steps = std::max(4, int(std::fabs(v[5] - v[4]) / 8));
            for (int i = 0; i <= steps; ++i) {
                float a = (v[4] + (v[5] - v[4]) * i / steps) * to_rad;
                add_point(t, p, v[0] + v[2] * std::cos(a), v[1] + v[3] * std::sin(a));
            }
        }
        t.run_first[t.run_count] = first;
        t.run_length[t.run_count] = t.point_count - first;
        ++t.run_count;
    }
}

float text_advance(const char* text, float cap, float gap) {
    float w = 0;
    for (const char* c = text; *c; ++c)
        if (const GlyphDef* g = find_glyph(*c)) w += (g->width + gap) * cap;
    // The gap after the last letter is taken off again, or the text would sit left of centre. "AB"
    // with cap 10 and gap 0.2 is 9.4 + 8.8 - 2 = 16.2 wide.
    return w - gap * cap;
}

}  // namespace

void layout_text(Text& t, const char* text, float centre, float top, float cap, float gap, float slant) {
    // Resets all counts, so a Text can be laid out again and the earlier layout is lost.
    memset(&t, 0, sizeof t);
    float x = centre - text_advance(text, cap, gap) / 2;
    // The lower bound of 1.35 leaves room for the descender of g, whose centre line reaches 1.08 +
    // 0.22 = 1.3.
    t.left = x, t.top = top - 0.1f * cap, t.right = x + text_advance(text, cap, gap), t.bottom = top + 1.35f * cap;
    for (const char* c = text; *c && t.glyph_count < Text::max_glyphs; ++c) {
        const GlyphDef* g = find_glyph(*c);
        if (!g) continue;
        PlacedGlyph& pg = t.glyph[t.glyph_count++];
        // A glyph's runs are stored next to each other, so the first index and a count are enough
        // to find them.
        pg.first_run = t.run_count;
        add_runs(t, *g, Placement{x, top, cap, slant});
        pg.run_count = t.run_count - pg.first_run;
        // Starts inside out so that the first point sets all four sides. A space has no runs and
        // keeps this box, which is why text_distance checks run_count before using it.
        pg.x0 = 1e9f, pg.y0 = 1e9f, pg.x1 = -1e9f, pg.y1 = -1e9f;
        for (int r = pg.first_run; r < t.run_count; ++r)
            for (int i = 0; i < t.run_length[r]; ++i) {
                const TextPoint& q = t.point[t.run_first[r] + i];
                pg.x0 = std::min(pg.x0, q.x), pg.x1 = std::max(pg.x1, q.x);
                pg.y0 = std::min(pg.y0, q.y), pg.y1 = std::max(pg.y1, q.y);
            }
        x += (g->width + gap) * cap;
    }
    // The tops of the letters lean this far past the upright width.
    t.right += slant * cap;
}

float text_distance(const Text& t, float x, float y) {
    // A text without strokes returns this large value, which counts as far away from everything.
    float best = 1e9f;
    for (int gi = 0; gi < t.glyph_count; ++gi) {
        const PlacedGlyph& g = t.glyph[gi];
        if (g.run_count == 0) continue;
        // The box gives a lower bound: skip glyphs that cannot be nearer.
        float dx = std::max({g.x0 - x, 0.f, x - g.x1}), dy = std::max({g.y0 - y, 0.f, y - g.y1});
        if (std::hypot(dx, dy) >= best) continue;
        for (int r = g.first_run; r < g.first_run + g.run_count; ++r) {
            const TextPoint* p = t.point + t.run_first[r];
            int n = t.run_length[r];
            if (n == 1) best = std::min(best, std::hypot(x - p[0].x, y - p[0].y));
            for (int i = 0; i + 1 < n; ++i) best = std::min(best, segment(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y));
        }
    }
    return best;
}

}  // namespace picgen
