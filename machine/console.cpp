// A text console in the manner of the classic compilers' console units:
// a window, a text attribute, direct writes into text memory at the
// cursor, scrolling inside the window, one-key reads, line reads with echo,
// delays, the speaker, and Ctrl+Break handling.
#include <algorithm>
#include <cstring>

#include "machine/internal.h"

namespace pc {

namespace {

// Keeps a window and a text attribute for this process and draws straight into the machine's text
// memory. Window and cursor coordinates are 1-based inside this code, while the cursor itself is
// stored 0-based in the shared BIOS data area, where teletype output moves it too. Output runs
// through put, which handles control characters, wrapping and scrolling; input runs through
// con_readkey, which splits extended keys into two reads. A pending Ctrl+Break is acted on in
// check_break, after output and around key reads. Most entry points call service first so that
// machine time and interrupts move on.
struct Console {
    int left = 1, top = 1, right = 80, bottom = 25;  // screen coordinates, inclusive
    uint8_t attr = 0x07;
    bool window_set = false;
};
Console con;

int cur_col() { return shared_state->bda[bda::cursor_column] + 1; }
int cur_row() { return shared_state->bda[bda::cursor_row] + 1; }

void set_cursor(int col, int row) {
    shared_state->bda[bda::cursor_column] = uint8_t(col - 1);
    shared_state->bda[bda::cursor_row] = uint8_t(row - 1);
    sync_cursor_registers();
}

// A full-screen window follows the screen when the mode changes its size.
void fit_window() {
    // A window set by the program is left alone; otherwise the edges are taken afresh from the
    // current mode.
    if (!con.window_set) {
        con.left = 1;
        con.top = 1;
        con.right = screen_columns();
        con.bottom = screen_rows();
    }
}

uint8_t* cell(int col, int row) { return text_base() + ((row - 1) * screen_columns() + (col - 1)) * 2; }

void clear_rows(int from, int to) {
    for (int r = from; r <= to; ++r)
        for (int c = con.left; c <= con.right; ++c) {
            uint8_t* p = cell(c, r);
            p[0] = ' ';
            p[1] = con.attr;
        }
}

// Rows move from the top down so that a row is copied before it is overwritten. Text outside the
// window is untouched.
void scroll_window_up() {
    int width = (con.right - con.left + 1) * 2;
    for (int r = con.top; r < con.bottom; ++r) std::memmove(cell(con.left, r), cell(con.left, r + 1), size_t(width));
    clear_rows(con.bottom, con.bottom);
}

// Keeps the column, since returning to the left edge is the carriage return's work. On the bottom
// row the window scrolls and the cursor stays there.
void line_feed() {
    if (cur_row() >= con.bottom) {
        scroll_window_up();
        set_cursor(cur_col(), con.bottom);
    } else {
        set_cursor(cur_col(), cur_row() + 1);
    }
}

void put(uint8_t ch) {
    fit_window();
    int col = cur_col(), row = cur_row();
    // Other code can leave the cursor outside the window, so it is first brought back to the
    // nearest cell inside.
    if (col < con.left || col > con.right || row < con.top || row > con.bottom) {
        col = std::max(con.left, std::min(col, con.right));
        row = std::max(con.top, std::min(row, con.bottom));
        set_cursor(col, row);
    }
    switch (ch) {
    case 7: tty_write(7); return;
    case 8:
        if (col > con.left) set_cursor(col - 1, row);
        return;
    case 10: line_feed(); return;
    case 13: set_cursor(con.left, row); return;
    }
    uint8_t* p = cell(col, row);
    p[0] = ch;
    p[1] = con.attr;
    // Writing in the last column wraps at once. In a window from 10 to 20, a character at 20 puts
    // the cursor at column 10 of the next row, and on the bottom row this scrolls.
    if (col < con.right) {
        set_cursor(col + 1, row);
    } else {
        set_cursor(con.left, row);
        line_feed();
    }
}

void check_break() {
    if (!process_state.break_pending) return;
    // The request is used up even when break checking is off, so turning checking on later does
    // not act on an old one.
    process_state.break_pending = false;
    if (!process_state.con_break_check) return;
    keyboard_flush();
    // The characters go through put because con_write would call back into check_break.
    put('^');
    put('C');
    put(13);
    put(10);
    dos_exit(255);
}

uint16_t read_key_code() {
    uint16_t code = keyboard_read();
    return code;
}

}  // namespace

void con_window(int x1, int y1, int x2, int y2) {
    service();
    int cols = screen_columns(), rows = screen_rows();
    // An invalid rectangle leaves the old window and cursor as they were.
    if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > cols || y2 > rows) return;
    con.left = x1;
    con.top = y1;
    con.right = x2;
    con.bottom = y2;
    // A window that covers the whole screen counts as not set, so it keeps following mode changes.
    con.window_set = !(x1 == 1 && y1 == 1 && x2 == cols && y2 == rows);
    set_cursor(x1, y1);
}

void con_full_window() {
    service();
    con.window_set = false;
    fit_window();
    set_cursor(1, 1);
}

int con_window_left() { return con.left; }
int con_window_top() { return con.top; }
int con_window_right() { fit_window(); return con.right; }
int con_window_bottom() { fit_window(); return con.bottom; }

void con_text_attr(uint8_t attribute) { con.attr = attribute; }
uint8_t con_get_attr() { return con.attr; }
// Replaces the low four bits and the blink bit and keeps the background: 17h with colour 0Eh
// becomes 1Eh.
void con_text_color(uint8_t colour) { con.attr = uint8_t((con.attr & 0x70) | (colour & 0x8F)); }
// Three bits of background go to bits 4-6, so 07h with colour 1 becomes 17h. Blink and foreground
// stay.
void con_text_background(uint8_t colour) { con.attr = uint8_t((con.attr & 0x8F) | ((colour & 7) << 4)); }

void con_clrscr() {
    service();
    fit_window();
    clear_rows(con.top, con.bottom);
    set_cursor(con.left, con.top);
}

void con_clreol() {
    service();
    fit_window();
    for (int c = cur_col(); c <= con.right; ++c) {
        uint8_t* p = cell(c, cur_row());
        p[0] = ' ';
        p[1] = con.attr;
    }
}

void con_gotoxy(int x, int y) {
    service();
    fit_window();
    // Coordinates count from the window's corner: with the corner at (10, 5), position (3, 2) is
    // screen column 12, row 6. A position outside the window is ignored.
    int col = con.left + x - 1, row = con.top + y - 1;
    if (col < con.left || col > con.right || row < con.top || row > con.bottom) return;
    set_cursor(col, row);
}

int con_wherex() { fit_window(); return cur_col() - con.left + 1; }
int con_wherey() { fit_window(); return cur_row() - con.top + 1; }

void con_insline() {
    service();
    fit_window();
    int width = (con.right - con.left + 1) * 2;
    // Rows move down starting from the bottom, or the row at the cursor would be copied over the
    // rest. The cursor stays put.
    for (int r = con.bottom; r > cur_row(); --r) std::memmove(cell(con.left, r), cell(con.left, r - 1), size_t(width));
    clear_rows(cur_row(), cur_row());
}

void con_delline() {
    service();
    fit_window();
    int width = (con.right - con.left + 1) * 2;
    for (int r = cur_row(); r < con.bottom; ++r) std::memmove(cell(con.left, r), cell(con.left, r + 1), size_t(width));
    clear_rows(con.bottom, con.bottom);
}

void con_write(char c) {
    service();
    put(uint8_t(c));
    check_break();
}

void con_write(const char* text, size_t length) {
    service();
    // A break is acted on after the whole write, as the console units did.
    for (size_t i = 0; i < length; ++i) put(uint8_t(text[i]));
    check_break();
}

void con_write(const char* text) { con_write(text, std::strlen(text)); }

void con_writeln(const char* text) {
    service();
    for (const char* c = text; *c; ++c) put(uint8_t(*c));
    put(13);
    put(10);
    check_break();
}

char con_readkey() {
    check_break();
    // The second half of an extended key is handed out before the keyboard is read again.
    if (process_state.pending_scan >= 0) {
        char c = char(process_state.pending_scan);
        process_state.pending_scan = -1;
        return c;
    }
    uint16_t code = read_key_code();
    // A break may have arrived while the read was waiting.
    check_break();
    // F1 has the code 3B00h: this call returns 0 and the next one 3Bh.
    if (low(code) == 0) process_state.pending_scan = high(code);
    return char(low(code));
}

bool con_keypressed() {
    // A held scan code counts as a waiting key even if the keyboard buffer is empty.
    if (process_state.pending_scan >= 0) return true;
    uint16_t code;
    bool waiting = keyboard_peek(code);
    check_break();
    return waiting;
}

// Reads up to max characters and returns their number; no terminating zero is stored. Once the
// buffer is full, further characters are dropped without echo, while backspace and Enter still
// work.
size_t con_readln(char* buffer, size_t max) {
    size_t n = 0;
    for (;;) {
        char c = con_readkey();
        if (c == 0) {
            con_readkey();  // the scan code of an extended key: ignored
            continue;
        }
        if (c == 13) {
            con_write("\r\n", 2);
            return n;
        }
        if (c == 8) {
            if (n > 0) {
                --n;
                // Step back, blank the character, step back again.
                con_write("\b \b", 3);
            }
            continue;
        }
        // The cast keeps characters above 127, which would be negative where char is signed.
        if (uint8_t(c) < 32) continue;
        if (n < max) {
            buffer[n++] = c;
            con_write(c);
        }
    }
}

void con_delay(uint16_t milliseconds) {
    service();
    wait_until(now_ns() + uint64_t(milliseconds) * 1'000'000);
}

void con_sound(uint16_t hz) {
    // The divisor has 16 bits: 1193182 / 18 = 66287 would not fit, while 19 gives 62799. For 440
    // Hz it is 2711 = 0A97h, sent as 97h and then 0Ah.
    if (hz < 19) hz = 19;
    uint16_t divisor = uint16_t(1193182 / hz);
    outb(0x43, 0xB6);
    outb(0x42, uint8_t(divisor));
    outb(0x42, uint8_t(divisor >> 8));
    outb(0x61, uint8_t(inb(0x61) | 3));
}

void con_nosound() { outb(0x61, uint8_t(inb(0x61) & ~3)); }

void con_set_break_check(bool on) { process_state.con_break_check = on; }

// The console starts in the attribute found under the cursor, as the
// console units of the time did.
void con_init() {
    con = Console{};
    fit_window();
    // The check keeps the read inside the visible screen; otherwise the default attribute 07h
    // stands.
    if (cur_col() <= screen_columns() && cur_row() <= screen_rows()) con.attr = cell(cur_col(), cur_row())[1];
}

}  // namespace pc
