/*
 * Turns a grid of character cells into terminal escape sequences, sending only what differs from
 * the last frame. Changed cells are gathered row by row into runs; each run gets a cursor move if
 * needed, pen changes and glyph bytes, and each cell sent is copied into the record of what is
 * shown. That record is taken for the terminal's real state, so the bytes must reach the terminal
 * complete and in order, or valid must be cleared to force a full redraw.
 */
#include "host/term_render.h"

#include <cstring>

#include "textart.h"

namespace pc::host {

namespace {

// Unchanged cells between two changed ones that are sent again rather than
// skipped with a cursor move, which costs about as much.
constexpr int gap_to_bridge = 4;

// The UTF-8 of each code, ready to append; there is no terminating zero, so length must be used.
struct Glyphs {
    char bytes[256][3];
    uint8_t length[256];
};

const Glyphs& glyphs() {
    // Built on the first call; the language makes a local static's initialisation happen once,
    // even with several threads.
    static const Glyphs table = [] {
        Glyphs g{};
        for (int c = 0; c < 256; ++c) {
            std::string utf8;
            textart::append_utf8(utf8, c == 0x00 || c == 0xFF ? U' ' : textart::unicode_from_cp437(uint8_t(c)));
            g.length[c] = uint8_t(utf8.size() <= 3 ? utf8.size() : 0);
            std::memcpy(g.bytes[c], utf8.data(), g.length[c]);
        }
        return g;
    }();
    return table;
}

// Comparing raw bytes works because TermCell holds only uint8_t fields and so has no padding. A
// wider field could bring padding bytes that differ between equal cells.
bool same_cell(const TermCell& a, const TermCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Digits are produced lowest first and then reversed: 120 is stored as 0, 2, 1. The do loop lets 0
// give one digit. n must not be negative.
void append_number(std::string& out, int n) {
    char digits[12];
    int k = 0;
    do {
        digits[k++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0) out += digits[--k];
}

// Terminals count from 1 and take the row first: column 0, row 4 becomes ESC [5;1H.
void move_to(std::string& out, int column, int row) {
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, column + 1);
    out += 'H';
}

void append_colour(std::string& out, const char* which, const uint8_t rgb[3]) {
    out += which;
    for (int i = 0; i < 3; ++i) {
        out += ';';
        append_number(out, rgb[i]);
    }
}

// One SGR sequence with only what differs from the pen.
void set_pen(TermShown& shown, const TermCell& c, std::string& out) {
    // With the pen unknown all three parts are sent. Otherwise, if only the foreground turns to
    // 170,0,0, the result is ESC [38;2;170;0;0m.
    const bool known = shown.pen_known;
    const bool fg = !known || std::memcmp(shown.pen.fg, c.fg, 3) != 0;
    const bool bg = !known || std::memcmp(shown.pen.bg, c.bg, 3) != 0;
    const bool blink = !known || shown.pen.blink != c.blink;
    if (!fg && !bg && !blink) return;
    out += "\x1b[";
    bool first = true;
    auto separate = [&] {
        if (!first) out += ';';
        first = false;
    };
    if (blink) separate(), out += c.blink ? "5" : "25";
    if (fg) separate(), append_colour(out, "38;2", c.fg);
    if (bg) separate(), append_colour(out, "48;2", c.bg);
    out += 'm';
    shown.pen = c;
    shown.pen_known = true;
}

}  // namespace

int term_glyph(uint8_t c, char out[3]) {
    const Glyphs& g = glyphs();
    std::memcpy(out, g.bytes[c], g.length[c]);
    return g.length[c];
}

void TermScreen::resize(int c, int r) {
    columns = c < 0 ? 0 : c;
    rows = r < 0 ? 0 : r;
    cells.resize(size_t(columns) * size_t(rows));
}

void term_draw(TermShown& shown, const TermScreen& next, std::string& out) {
    const size_t start = out.size();
    // In a full draw the old cells are never compared, so it does not matter that resizing leaves
    // them in the wrong places. Forgetting the pen makes the first cell send its colours and blink
    // in full.
    const bool all = !shown.valid || shown.screen.columns != next.columns || shown.screen.rows != next.rows;
    if (all) {
        shown.screen.resize(next.columns, next.rows);
        shown.pen_known = false;
    }
    const bool cursor_wanted = next.cursor_column >= 0 && next.cursor_row >= 0 &&
                               next.cursor_column < next.columns && next.cursor_row < next.rows;
    // Where the terminal's cursor is after the bytes so far; -1: not known.
    int at_column = -1, at_row = -1;
    bool hidden_for_drawing = false;

    for (int row = 0; row < next.rows; ++row) {
        int column = 0;
        while (column < next.columns) {
            if (!all && same_cell(shown.screen.at(column, row), next.at(column, row))) {
                ++column;
                continue;
            }
            // A run: changed cells, bridging short stretches of unchanged ones.
            int end = column + 1, last_changed = column;
            // The run goes on while the next cell is at most gap_to_bridge columns past the last
            // change: changes in columns 2 and 6 make one run, in 2 and 7 two. Only cells up to
            // last_changed are sent, so trailing unchanged ones cost nothing.
            while (end < next.columns && (all || end - last_changed <= gap_to_bridge)) {
                if (all || !same_cell(shown.screen.at(end, row), next.at(end, row))) last_changed = end;
                ++end;
            }
            // The cursor is hidden before the first run so that it is not seen jumping about, and
            // is shown again at the end if wanted. A frame without changed cells never gets here.
            if (!hidden_for_drawing && shown.cursor_visible) {
                out += "\x1b[?25l";
                shown.cursor_visible = false;
            }
            hidden_for_drawing = true;
            if (at_row != row || at_column != column) move_to(out, column, row);
            for (int c = column; c <= last_changed; ++c) {
                const TermCell& cell = next.at(c, row);
                set_pen(shown, cell, out);
                const Glyphs& g = glyphs();
                out.append(g.bytes[cell.ch], g.length[cell.ch]);
                shown.screen.at(c, row) = cell;
            }
            // With autowrap off the cursor stays on the last column.
            at_row = row;
            // After the last column the position counts as unknown, which forces a move before
            // anything else is placed. Elsewhere each glyph is taken to advance the cursor by one
            // column.
            at_column = last_changed + 1 < next.columns ? last_changed + 1 : -1;
            column = last_changed + 1;
        }
    }

    // Compared before the record is overwritten just below; the other way round a moved cursor
    // would go unnoticed.
    const bool cursor_moved = next.cursor_column != shown.screen.cursor_column ||
                              next.cursor_row != shown.screen.cursor_row;
    shown.screen.cursor_column = next.cursor_column;
    shown.screen.cursor_row = next.cursor_row;
    shown.screen.cursor_shape = next.cursor_shape;
    if (cursor_wanted) {
        // Drawing leaves the terminal's cursor at the end of a run, so it must be put back even if
        // its wanted place is the same. The move is saved when drawing ended there: a character
        // written in column 5 leaves the cursor in 6.
        if (out.size() != start || cursor_moved || !shown.cursor_visible || all) {
            if (at_row != next.cursor_row || at_column != next.cursor_column)
                move_to(out, next.cursor_column, next.cursor_row);
        }
        if (shown.cursor_shape != next.cursor_shape) {
            out += "\x1b[";
            append_number(out, next.cursor_shape);
            out += " q";
            shown.cursor_shape = next.cursor_shape;
        }
        if (!shown.cursor_visible) {
            out += "\x1b[?25h";
            shown.cursor_visible = true;
        }
    } else if (shown.cursor_visible || all) {
        // In a full draw this is sent even if the record says hidden, as the terminal may be
        // showing its cursor.
        out += "\x1b[?25l";
        shown.cursor_visible = false;
    }
    shown.valid = true;
}

}  // namespace pc::host
