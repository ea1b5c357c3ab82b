// Copies between stored cells and the text screen, clipped to the rows of
// the text mode now shown, and a text written at the cursor with a highlight
// running over it and back.
#include "textscreen/screen.h"

#include <cstring>

#include "machine/pc.h"
#include "textscreen/video.h"

namespace ts {

namespace {
// 160 bytes per row times the rows of the current text mode (25 or 50).
size_t screen_bytes() {
    // The BIOS keeps the number of rows less one at 0040:0084.
    int rows = pc::bios_data()[pc::bda::last_row] + 1;
    if (rows < 25 || rows > 50) rows = 25;
    return size_t(rows) * 160;
}
}  // namespace

void draw_image(const uint8_t* image, int x, int y, int rows, int bytes_per_row) {
    uint8_t* screen = pc::text_memory();
    const long end = long(screen_bytes());
    for (int i = 0; i < rows; ++i) {
        // Each row goes as one block; what falls before the screen's start
        // or past its end is left out.
        long start = long(y - 1 + i) * 160 + 2L * x;
        long from = start < 0 ? -start : 0;
        long to = start + bytes_per_row > end ? end - start : bytes_per_row;
        if (to > from)
            std::memcpy(screen + start + from, image + long(i) * bytes_per_row + from,
                        size_t(to - from));
    }
}

namespace {
void flash_one(const char* text, int i, int x0, int y0, uint8_t base, uint8_t highlight,
               uint16_t ms) {
    pc::con_gotoxy(x0 + i, y0);
    pc::con_text_attr(highlight);
    pc::con_write(text[i]);
    delay_ms(ms);
    pc::con_gotoxy(x0 + i, y0);
    pc::con_text_attr(base);
    pc::con_write(text[i]);
}
}  // namespace

void flash_write(const char* text, uint8_t base_attr, uint8_t highlight_attr, uint16_t ms) {
    const int x0 = pc::con_wherex();
    const int y0 = pc::con_wherey();
    const int length = int(std::strlen(text));
    pc::con_text_attr(base_attr);
    pc::con_write(text);
    for (int i = 0; i < length; ++i) flash_one(text, i, x0, y0, base_attr, highlight_attr, ms);
    pc::con_gotoxy(x0 + length, y0);
    for (int i = length - 1; i >= 0; --i)
        flash_one(text, i, x0, y0, base_attr, highlight_attr, ms);
    pc::con_text_attr(base_attr);
}

namespace {
uint8_t* current_text_memory() {
    return pc::video_get_mode() == 7 ? pc::mono_text_memory() : pc::text_memory();
}

long cursor_offset() { return (long(pc::con_wherey() - 1) * 80 + (pc::con_wherex() - 1)) * 2; }

// Copies `rows` pieces of columns * 2 bytes between the screen (from the
// cursor, 160 bytes a row) and the buffer, clipped to the screen.
void copy_rows(int rows, int columns, uint8_t* buffer, bool to_screen) {
    uint8_t* screen = current_text_memory();
    const long end = long(screen_bytes());
    const long width = long(columns) * 2;
    long source = cursor_offset();
    for (int r = 0; r < rows; ++r, source += 160) {
        long from = source < 0 ? -source : 0;
        long to = source + width > end ? end - source : width;
        if (to <= from) continue;
        uint8_t* cells = screen + source + from;
        uint8_t* kept = buffer + r * width + from;
        if (to_screen)
            std::memcpy(cells, kept, size_t(to - from));
        else
            std::memcpy(kept, cells, size_t(to - from));
    }
}
}  // namespace

uint8_t* save_region(int rows, int columns, size_t& size) {
    size = size_t(rows) * size_t(columns) * 2;
    uint8_t* buffer = new uint8_t[size]();
    copy_rows(rows, columns, buffer, false);
    return buffer;
}

void restore_region(int rows, int columns, const uint8_t* buffer) {
    copy_rows(rows, columns, const_cast<uint8_t*>(buffer), true);
}

void free_region(uint8_t* buffer, size_t) { delete[] buffer; }

}  // namespace ts
