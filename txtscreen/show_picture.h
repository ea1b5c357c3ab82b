// One full-width text-screen picture, copied into the colour text screen,
// shown until a key is pressed.
#pragma once

#include <cstdint>

namespace txtscreen {

constexpr int picture_columns = 80;
constexpr int picture_row_bytes = picture_columns * 2;

// What one build shows and where. Image row i goes to screen row
// first_row + i from column column_offset + 1; a first_row of 0 puts the
// image's first row above the screen, where it is not drawn.
struct Build {
    int rows;
    int column_offset;           // 0 or 1
    int first_row;               // 0 or 1
    bool cursor_to_last_row;     // column 1, row 25; else left at column 1, row 1
};

// The six builds, numbered 1 to 6 (index 0 unused).
constexpr Build builds[7] = {
    {0, 0, 0, false},
    {23, 0, 1, true},
    {23, 0, 0, true},
    {22, 0, 0, true},
    {21, 0, 0, true},
    {19, 0, 0, true},
    {16, 1, 1, false},
};

// Clears the screen in black on black, draws the picture, places the
// cursor and waits for one key (an extended key taken whole). Ctrl+Break
// during the wait writes "^C" in black on black and ends with 255.
int show_picture(const uint8_t* picture, const Build& build);

}  // namespace txtscreen
