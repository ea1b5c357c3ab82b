// The terminal's screen as cells, and the bytes that bring a terminal from
// what it shows to what it should show: only the runs of cells that
// changed, the pen (colours, blink) set only where it changes, the cursor
// put where and as it should be. A frame that changes nothing sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc::host {

struct TermCell {
    uint8_t ch;      // code page 437
    uint8_t blink;   // 1: the terminal blinks the character
    uint8_t fg[3];   // 24-bit colours
    uint8_t bg[3];
};

enum TermCursorShape : uint8_t { cursor_block = 1, cursor_underline = 3 };  // both blinking, as the VGA's

struct TermScreen {
    int columns = 0, rows = 0;
    std::vector<TermCell> cells;       // row after row; resized only when the size changes
    int cursor_column = -1, cursor_row = -1;  // -1: hidden
    uint8_t cursor_shape = cursor_block;

    void resize(int columns, int rows);
    TermCell& at(int column, int row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
    const TermCell& at(int column, int row) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};

// What the terminal shows, as far as the bytes sent so far tell.
struct TermShown {
    TermScreen screen;
    bool valid = false;           // false: unknown (start, resize, resume); the next frame draws every cell
    bool pen_known = false;
    TermCell pen{};               // colours and blink last set (ch unused)
    bool cursor_visible = false;  // as last sent
    uint8_t cursor_shape = 0;     // 0: not sent yet
};

// The UTF-8 that draws code page 437 code `c`: its character (the control
// range as its glyphs, 7Fh as the house), with 00h and FFh (no-break space)
// as a plain space. Returns the number of bytes, 1 to 3.
int term_glyph(uint8_t c, char out[3]);

// Appends to `out` what turns the terminal from `shown` into `next` (of the
// same size as the terminal) and makes `shown` that. Appends nothing when
// they are the same.
void term_draw(TermShown& shown, const TermScreen& next, std::string& out);

}  // namespace pc::host
