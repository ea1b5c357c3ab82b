// A small stroke font for titles: letters are centre lines (straight runs and
// arcs) that are drawn as thick strokes through their distance field, so a
// title can be filled, outlined, shadowed and snowed on at any size.
// Letters: A-Z as far as the pictures need them, g, b, 0 and !.
#pragma once

namespace picgen {

struct TextPoint {
    float x, y;
};

struct PlacedGlyph {
    float x0, y0, x1, y1;  // box of its centre lines, in picture pixels
    int first_run, run_count;
};

// One laid-out line of text; a fixed pool of runs and points.
struct Text {
    static constexpr int max_glyphs = 40, max_runs = 120, max_points = 4000;
    PlacedGlyph glyph[max_glyphs];
    int glyph_count;
    int run_first[max_runs], run_length[max_runs];
    int run_count;
    TextPoint point[max_points];
    int point_count;
    float left, top, right, bottom;
};

// Lays out `text` with its cap height `cap` pixels, the top of the capitals
// at y `top`, centred on x `centre`, with `gap` (in cap heights) between
// letters. `slant` leans the letters (x moves by slant * height above the
// baseline).
void layout_text(Text& t, const char* text, float centre, float top, float cap, float gap, float slant);
// Distance from (x, y) to the nearest centre line, in pixels.
float text_distance(const Text& t, float x, float y);

}  // namespace picgen
