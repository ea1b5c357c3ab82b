/*
 * Fills the terminal's cell grid from a text screen, cell for cell with its colours looked up, or
 * from a picture, averaged to fit and drawn two pixels to a cell. Both ways first blank the grid
 * and hide the cursor, and both keep to the size the grid already has. The picture's scaling
 * tables live in the caller's PictureScale, so passing the same one for each frame saves working
 * them out again.
 */
#include "host/term_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pc::host {

namespace {

// The foreground colours the cell's upper pixel and the background its lower one.
constexpr uint8_t upper_half_block = 0xDF;

void clear(TermScreen& screen) {
    const TermCell blank{' ', 0, {0, 0, 0}, {0, 0, 0}};
    std::fill(screen.cells.begin(), screen.cells.end(), blank);
    screen.cursor_column = screen.cursor_row = -1;
}

// The bottom row, dark on light grey: what is missing and how to end.
void put_hint(TermScreen& screen, const char* text) {
    const int row = screen.rows - 1;
    for (int c = 0; c < screen.columns; ++c) {
        TermCell& cell = screen.at(c, row);
        cell = TermCell{' ', 0, {0, 0, 0}, {170, 170, 170}};
        // Text longer than the row is cut off; after shorter text the rest of the row stays blank.
        if (*text) cell.ch = uint8_t(*text++);
    }
}

}  // namespace

void text_cells(const TextView& view, TermScreen& screen) {
    clear(screen);
    if (screen.columns <= 0 || screen.rows <= 0) return;
    const bool too_small = screen.columns < view.columns || screen.rows < view.rows;
    // A terminal that is too small gives up its bottom row to the hint: 25 rows on a terminal of
    // 20 show rows 0 to 18, with the hint in row 19.
    const int rows = std::min(view.rows, too_small ? screen.rows - 1 : screen.rows);
    const int columns = std::min(view.columns, screen.columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint8_t ch = view.cells[r][c][0], attr = view.cells[r][c][1];
            // With blinking on, bit 7 of the attribute means blink and leaves 8 backgrounds; with
            // it off there are 16. 9Eh is foreground 14 on blinking background 1, or on steady
            // background 9.
            const int bg = view.blink_enabled ? (attr >> 4) & 7 : attr >> 4;
            TermCell& cell = screen.at(c, r);
            cell.ch = ch;
            cell.blink = view.blink_enabled && (attr & 0x80) ? 1 : 0;
            std::memcpy(cell.fg, view.colour[attr & 15], 3);
            std::memcpy(cell.bg, view.colour[bg], 3);
        }
    }
    // A cursor outside the part that was copied stays hidden, as clear left it.
    if (view.cursor_row >= 0 && view.cursor_row < rows && view.cursor_column >= 0 && view.cursor_column < columns) {
        screen.cursor_column = view.cursor_column;
        screen.cursor_row = view.cursor_row;
        // A cursor that starts in the cell's lower half is a line under the character.
        screen.cursor_shape = view.cursor_start * 2 >= view.char_height ? cursor_underline : cursor_block;
    }
    if (too_small) {
        char hint[160];
        std::snprintf(hint, sizeof hint, "Screen %dx%d, terminal %dx%d: make it larger (Ctrl+\\ ends)",
                      view.columns, view.rows, screen.columns, screen.rows);
        put_hint(screen, hint);
    }
}

void picture_cells(const Frame& frame, PictureScale& scale, TermScreen& screen) {
    clear(screen);
    if (frame.width <= 0 || frame.height <= 0 || screen.columns <= 0 || screen.rows <= 0 ||
        frame.rgb.size() != size_t(frame.width) * size_t(frame.height) * 3)
        return;
    // Half-block pixels are about square; the monitor is 4:3.
    int width = std::min(screen.columns, screen.rows * 2 * 4 / 3);
    int height = width * 3 / 4;
    // Two pixels share a cell, so the height must be even. A terminal of 80x24 gives 64x48 pixels;
    // one of 50x40 gives width 50 and height 37, cut to 36.
    height -= height % 2;
    if (width < 1 || height < 2) return;
    if (scale.from_width != frame.width || scale.from_height != frame.height || scale.to_width != width ||
        scale.to_height != height) {
        scale = PictureScale{frame.width, frame.height, width, height, {}, {}};
        // One entry more than there are pixels, so that entry x + 1 is the end of pixel x's source
        // range even for the last. From 320 to 64 columns the entries are 0, 5, 10 and so on to
        // 320.
        scale.x_first.resize(size_t(width) + 1);
        scale.y_first.resize(size_t(height) + 1);
        for (int x = 0; x <= width; ++x) scale.x_first[size_t(x)] = int(int64_t(x) * frame.width / width);
        for (int y = 0; y <= height; ++y) scale.y_first[size_t(y)] = int(int64_t(y) * frame.height / height);
    }
    const int left = (screen.columns - width) / 2, top = (screen.rows - height / 2) / 2;
    for (int y = 0; y < height; ++y) {
        // Every output pixel averages at least one source pixel.
        const int y0 = scale.y_first[size_t(y)], y1 = std::max(y0 + 1, scale.y_first[size_t(y) + 1]);
        for (int x = 0; x < width; ++x) {
            // When enlarging, neighbouring entries can be equal and the range would be empty. x0
            // is below frame.width for each x here, so taking one pixel stays inside the row.
            const int x0 = scale.x_first[size_t(x)], x1 = std::max(x0 + 1, scale.x_first[size_t(x) + 1]);
            uint32_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = &frame.rgb[(size_t(sy) * size_t(frame.width) + size_t(x0)) * 3];
                for (int sx = x0; sx < x1; ++sx, p += 3) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
            }
            const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            const uint8_t rgb[3] = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)};
            // Pixel rows 4 and 5 both land in cell row top + 2, the even one as foreground and the
            // odd one as background.
            TermCell& cell = screen.at(left + x, top + y / 2);
            std::memcpy(y % 2 ? cell.bg : cell.fg, rgb, 3);
        }
    }
    // A cell whose two pixels agree is a blank of that colour: fewer bytes to send.
    for (int r = top; r < top + height / 2; ++r)
        for (int c = left; c < left + width; ++c) {
            // This needs a pass of its own, since a cell's lower pixel is known only once the next
            // pixel row is done.
            TermCell& cell = screen.at(c, r);
            const bool same = std::memcmp(cell.fg, cell.bg, 3) == 0;
            cell.ch = same ? ' ' : upper_half_block;
        }
}

}  // namespace pc::host
