// The six builds' pictures and where the placement rules put each of
// their cells on the screen, for the tests.
#pragma once

#include <cstdint>

#include "art/txtscreen1.h"
#include "art/txtscreen2.h"
#include "art/txtscreen3.h"
#include "art/txtscreen4.h"
#include "art/txtscreen5.h"
#include "art/txtscreen6.h"
#include "txtscreen/show_picture.h"

namespace txtscreen_test {

// Indexed by build number, 1 to 6.
inline const uint8_t* const pictures[7] = {nullptr,         art::txtscreen1, art::txtscreen2, art::txtscreen3,
                                           art::txtscreen4, art::txtscreen5, art::txtscreen6};
inline const int picture_rows[7] = {0, art::txtscreen1_rows, art::txtscreen2_rows, art::txtscreen3_rows,
                                    art::txtscreen4_rows, art::txtscreen5_rows, art::txtscreen6_rows};

struct Cell {
    uint8_t ch, attr;
    bool operator==(const Cell&) const = default;
};
inline const Cell blank{' ', 0x00};

inline Cell picture_cell(const uint8_t* picture, int image_row, int image_column) {
    const uint8_t* p = picture + (image_row * 80 + image_column) * 2;
    return {p[0], p[1]};
}

// What screen cell (column, row) must hold for a build, from its table row:
// image row i (from 0) on screen row R + i from column C + 1; with C = 1 the
// 80th cell of image row i lands in column 1 of screen row R + i + 1.
inline Cell expected_cell(const uint8_t* picture, const txtscreen::Build& b, int column, int row) {
    const int i = row - b.first_row;
    if (b.column_offset == 0) {
        if (i >= 0 && i < b.rows) return picture_cell(picture, i, column - 1);
        return blank;
    }
    if (column >= 2) {
        if (i >= 0 && i < b.rows) return picture_cell(picture, i, column - 2);
        return blank;
    }
    if (i - 1 >= 0 && i - 1 < b.rows) return picture_cell(picture, i - 1, 79);
    return blank;
}

}  // namespace txtscreen_test
