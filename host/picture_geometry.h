// Where the monitor's picture goes in the window, as pure functions of the
// mode's resolution and the window's size in pixels, and the
// nearest-neighbour step of sharp scaling.
//
// A VGA monitor shows every mode on the same 4:3 screen, so its pixels are
// rarely square (mode 13h's are 1.2 times as tall as wide). Sharp scaling
// first repeats each pixel by the largest whole factor that fits, with no
// filtering, then stretches that picture the rest of the way to the 4:3
// rectangle with linear filtering: every pixel becomes an even block whose
// edges alone are blended, where plain nearest-neighbour scaling by a
// fraction makes some rows and columns one pixel wider than others.
// Whole-number scaling shows each pixel as an exact block of m x n window
// pixels, with black borders, in a shape near 4:3.
#pragma once

#include <cstdint>

namespace pc::host {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

struct Scaling {
    int factor_x, factor_y;  // each pixel repeated this often, nearest neighbour
    Rect dest;               // where the repeated picture is drawn, stretched with linear filtering
    bool operator==(const Scaling&) const = default;
};

// The largest 4:3 rectangle in the middle of an output of out_w x out_h.
Rect picture_rect(int out_w, int out_h);

// Sharp scaling of a frame_w x frame_h picture into the 4:3 rectangle.
Scaling sharp_scaling(int frame_w, int frame_h, int out_w, int out_h);

// Whole-number scaling: the largest picture of m x n blocks that fits and
// whose shape is within a fifth of 4:3; when none is, the one nearest to
// 4:3. An output too small for the picture at 1 x 1 gets sharp scaling.
Scaling whole_scaling(int frame_w, int frame_h, int out_w, int out_h);

// Cell (column, row) of a grid of columns x rows cut from a width x height
// picture: cells start at floor(column * width / columns) and likewise down,
// as FFV1 places its slices.
Rect grid_cell(int width, int height, int columns, int rows, int column, int row);

// The nearest-neighbour step: copies a w x h picture of RGB bytes into
// `out` as 32-bit XRGB pixels in host byte order (rows `pitch` bytes apart,
// 4-byte aligned), each pixel repeated fx times across and each row fy
// times down.
void repeat_pixels(const uint8_t* rgb, int w, int h, int fx, int fy, uint8_t* out, int pitch);

}  // namespace pc::host
