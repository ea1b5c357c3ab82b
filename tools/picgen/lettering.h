// Lettering for titles: text of the stroke font drawn with a drop shadow, a
// dark rim, a bevelled face in a vertical gradient, and if asked snow lying
// on every upper edge.
#pragma once

#include "tools/picgen/canvas.h"
#include "tools/picgen/stroke_font.h"

namespace picgen {

struct LetteringStyle {
    Colour rim, top, middle, bottom;
};
extern const LetteringStyle golden_lettering, snowy_lettering;

// `half` is half the stroke's thickness in pixels.
void paint_lettering(const Text& t, float half, const LetteringStyle& style, bool snow);

}  // namespace picgen
