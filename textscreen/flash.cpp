// A text written at the cursor with a highlight running over it and back.
#include "textscreen/textscreen.h"

#include <cstring>

#include "machine/pc.h"

namespace ts {

namespace {
void flash_one(const char* text, int i, int x0, int y0, uint8_t base, uint8_t highlight,
               uint16_t ms) {
    pc::con_gotoxy(x0 + i, y0);
    pc::con_text_attr(highlight);
    pc::con_write(text[i]);
    delay_ms(ms);
    // Writing moved the cursor on, so it is set back before the same character is redrawn in the
    // base colour.
    pc::con_gotoxy(x0 + i, y0);
    pc::con_text_attr(base);
    pc::con_write(text[i]);
}
}  // namespace

void flash_write(const char* text, uint8_t base_attr, uint8_t highlight_attr, uint16_t ms) {
    // The start is taken before the text is written, since each highlighted cell is placed
    // relative to it.
    const int x0 = pc::con_wherex();
    const int y0 = pc::con_wherey();
    const int length = int(std::strlen(text));
    pc::con_text_attr(base_attr);
    pc::con_write(text);
    for (int i = 0; i < length; ++i) flash_one(text, i, x0, y0, base_attr, highlight_attr, ms);
    pc::con_gotoxy(x0 + length, y0);
    // The way back begins with the last character again: "abc" lights a, b, c, c, b, a, six delays
    // in all.
    for (int i = length - 1; i >= 0; --i)
        flash_one(text, i, x0, y0, base_attr, highlight_attr, ms);
    pc::con_text_attr(base_attr);
}

}  // namespace ts
