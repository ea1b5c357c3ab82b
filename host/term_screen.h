// What the monitor shows, as terminal cells: a text screen cell for cell,
// a graphics picture as upper half blocks (two pixels a cell, the top one
// as foreground, the bottom one as background), scaled down to fit with
// averaging. A screen larger than the terminal shows what fits and a hint.
#pragma once

#include <vector>

#include "host/term_render.h"
#include "machine/render.h"

namespace pc::host {

// Cells of a text screen at the top left of `screen`, which has the
// terminal's size already.
void text_cells(const TextView& view, TermScreen& screen);

// Source ranges of the output pixels, kept between frames of one size.
struct PictureScale {
    int from_width = 0, from_height = 0, to_width = 0, to_height = 0;
    std::vector<int> x_first, y_first;  // to_width + 1, to_height + 1 bounds
};

// A picture in the middle of `screen`, as large as a 4:3 monitor fits.
void picture_cells(const Frame& frame, PictureScale& scale, TermScreen& screen);

}  // namespace pc::host
