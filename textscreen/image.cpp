// Copying a stored text image into the colour text screen.
#include "textscreen/textscreen.h"

#include <cstring>

#include "machine/pc.h"
#include "textscreen/screen_bytes.h"

namespace ts {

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

}  // namespace ts
