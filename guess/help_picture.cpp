/*
 * Builds the help screen in memory from tables of border runs and text lines, then copies it to
 * the screen and waits for a key. The picture lives in guess_state as pairs of character and
 * attribute, the layout of VGA text memory, so one copy is enough. Rows and columns in the tables
 * count from 1, and put() turns them into byte offsets.
 */
#include "guess/help_picture.h"

#include <cstring>
#include <iterator>

#include "guess/guess_state.h"
#include "machine/pc.h"

namespace guess {

namespace {

constexpr uint8_t light_grey = 0x07, dark_grey = 0x08, white = 0x0F;
constexpr uint8_t light_red = 0x0C, brown = 0x06, red = 0x04;

// Code page 437 box lines.
constexpr uint8_t top_left = 0xDA, top_right = 0xBF, bottom_left = 0xC0, bottom_right = 0xD9;
constexpr uint8_t horizontal = 0xC4, vertical = 0xB3;

struct Run {
    int first, last;  // columns along a border, or rows down the right one
    uint8_t attribute;
};

// The runs must follow on from each other from column 1 to 80; a gap would leave blanks in the
// border.
const Run top_border[] = {
    {1, 2, light_red}, {3, 16, brown}, {17, 29, red}, {30, 72, dark_grey}, {73, 80, light_red}};
const Run bottom_border[] = {
    {1, 10, light_red}, {11, 21, dark_grey}, {22, 32, brown},
    {33, 44, red},      {45, 63, dark_grey}, {64, 80, light_grey}};
const Run right_border[] = {
    {2, 3, light_red}, {4, 9, brown}, {10, 15, dark_grey}, {16, 19, light_grey}};

struct Line {
    int row, column;
    uint8_t attribute;
    const char* text;
};

const Line lines[] = {
    {3, 4, light_grey, "The purpose of this game is to find out which gL0MbA! member who hides"},
    {4, 4, light_grey, "behind the transposed letters."},
    {5, 4, light_grey, "You control the game with the left- and right-arrow keys, by pressing enter"},
    {6, 4, light_grey, "on a letter and then again on another, the letters will change place."},
    {7, 4, light_grey, "Thats about it, below is a list of all the members of gL0MbA! - THE Group."},
    {9, 4, white, "Tarvolo"},
    {10, 4, white, "Flopnas"},
    {11, 4, white, "Pirrwelt"},
    {12, 4, white, "Zimba"},
    {13, 4, white, "Humpelrad"},
    {14, 4, white, "Brummel"},
    {15, 4, white, "Quabo"},
    {17, 4, light_grey, "Big thanks to Quabo, who tested this game until his arrow keys were worn"},
    {18, 4, light_grey, "smooth, and who still can't tell Flopnar from Flopnas."},
    {21, 4, white, "Credits:"},
    {21, 13, light_grey, "idea and code by Brummel, letters shuffled by Humpelrad."},
    {22, 4, light_grey, "gL0MbA! - THE Group greets everybody who reads this magazine."},
};

// Cells outside the picture are dropped, so a line that is too long is cut off and can't spill
// into the next row. Column 4 of row 3 lies two full rows and 6 bytes in.
void put(int column, int row, uint8_t character, uint8_t attribute) {
    if (column < 1 || column > 80 || row < 1 || row > help_rows) return;
    uint8_t* cell = guess_state.help_picture + (row - 1) * help_row_bytes + (column - 1) * 2;
    cell[0] = character;
    cell[1] = attribute;
}

void horizontal_border(int row, uint8_t left, uint8_t right, const Run* runs, int count) {
    for (int r = 0; r < count; ++r)
        for (int column = runs[r].first; column <= runs[r].last; ++column) {
            uint8_t character = column == 1 ? left : column == 80 ? right : horizontal;
            put(column, row, character, runs[r].attribute);
        }
}

void right_side_border(const Run* runs, int count) {
    for (int r = 0; r < count; ++r)
        for (int row = runs[r].first; row <= runs[r].last; ++row) put(80, row, vertical, runs[r].attribute);
}

}  // namespace

// The blanks have to come first, since they overwrite every cell. The frame takes rows 1 to 20,
// and the credits and greeting stand below it on rows 21 and 22.
void build_help_picture() {
    for (int i = 0; i < help_rows * help_row_bytes; i += 2) {
        guess_state.help_picture[i] = ' ';
        guess_state.help_picture[i + 1] = light_grey;
    }
    horizontal_border(1, top_left, top_right, top_border, int(std::size(top_border)));
    horizontal_border(20, bottom_left, bottom_right, bottom_border, int(std::size(bottom_border)));
    // The corners on rows 1 and 20 are already drawn, so the sides cover only 2 to 19.
    for (int row = 2; row <= 19; ++row) put(1, row, vertical, light_red);
    right_side_border(right_border, int(std::size(right_border)));
    // Text goes in last and would overwrite a border it reached. Row 5 has 75 letters from column
    // 4 and ends at 78, clear of the border at 80.
    for (const Line& line : lines)
        for (int i = 0; line.text[i]; ++i)
            put(line.column + i, line.row, uint8_t(line.text[i]), line.attribute);
}

void show_help_screen() {
    build_help_picture();
    std::memcpy(pc::text_memory(), guess_state.help_picture, sizeof guess_state.help_picture);
    pc::con_readkey();
}

}  // namespace guess
