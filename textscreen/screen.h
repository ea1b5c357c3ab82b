// Copies into and out of the text screen, clipped to the rows of the text
// mode now shown, and a text written with a running highlight.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts {

// A stored text image: rows of cells (character byte, attribute byte).
struct Image {
    const uint8_t* cells;
    int rows;
    int bytes_per_row;
};

// Copies `rows` image rows of `bytes_per_row` bytes into the text screen at
// byte offset (y - 1 + i) * 160 + 2 * x; x 0-based column, y 1-based row.
// Bytes outside the screen are not written.
void draw_image(const uint8_t* image, int x, int y, int rows, int bytes_per_row);
void flash_write(const char* text, uint8_t base_attr, uint8_t highlight_attr, uint16_t ms);
// Returns a buffer of rows * columns * 2 bytes filled from the screen at the
// cursor; `size` receives its size. restore_region copies it back at the
// cursor; free_region releases it.
uint8_t* save_region(int rows, int columns, size_t& size);
void restore_region(int rows, int columns, const uint8_t* buffer);
void free_region(uint8_t* buffer, size_t size);

}  // namespace ts
