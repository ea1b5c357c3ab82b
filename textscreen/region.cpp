// Saving a block of the text screen from the cursor on, and putting it back.
#include "textscreen/textscreen.h"

#include <cstring>

#include "machine/pc.h"
#include "textscreen/screen_bytes.h"

namespace ts {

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
