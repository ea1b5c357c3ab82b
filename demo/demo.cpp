// pcdemo: a text screen and a palette picture, each kept up by a loop that
// polls the machine without pause, as the magazine's menu does.
#include "demo/demo.h"

#include <cstdio>

#include "machine/pc.h"

namespace {

constexpr uint8_t key_esc = 27;

// Second drawn last; -1 matches no real second, so the next draw_clock() is sure to draw.
int last_second = -1;

// One cell of the 80 x 25 colour text screen, 0-based column and row.
void put(int column, int row, uint8_t ch, uint8_t attr) {
    // Nothing is clipped here: callers keep to columns 0-79 and rows 0-24. A cell is two bytes,
    // character then attribute, so column 70 of row 0 starts at byte 140.
    uint8_t* cell = pc::text_memory() + (row * 80 + column) * 2;
    cell[0] = ch;
    cell[1] = attr;
}

void put_text(int column, int row, const char* text, uint8_t attr) {
    // Stops at the right edge, since column 80 would be the first cell of the next row.
    for (; *text && column < 80; ++text, ++column) put(column, row, uint8_t(*text), attr);
}

void fill(int column, int row, int width, uint8_t ch, uint8_t attr) {
    for (int i = 0; i < width; ++i) put(column + i, row, ch, attr);
}

void draw_double_box(int left, int top, int right, int bottom, uint8_t attr) {
    put(left, top, 0xC9, attr);
    put(right, top, 0xBB, attr);
    put(left, bottom, 0xC8, attr);
    put(right, bottom, 0xBC, attr);
    // The edges fill what lies between the corners: for columns 4 to 75 that is 75 - 4 - 1 = 70
    // cells. The rows below are blanked inside, which wipes the background pattern there.
    fill(left + 1, top, right - left - 1, 0xCD, attr);
    fill(left + 1, bottom, right - left - 1, 0xCD, attr);
    for (int row = top + 1; row < bottom; ++row) {
        put(left, row, 0xBA, attr);
        fill(left + 1, row, right - left - 1, ' ', attr);
        put(right, row, 0xBA, attr);
    }
}

// A 256-colour wheel: red, yellow, green, cyan, blue, magenta and back,
// in six-bit DAC steps, turned by `shift` entries.
void load_palette(int shift) {
    // The start index is set once. The DAC moves to the next entry after three writes to 0x3C9, so
    // red, green and blue must follow in that order for all 256 entries.
    pc::outb(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        // The mask wraps the sum, so shift may go on growing past 255.
        const int h = (i + shift) & 255;
        // The wheel has six segments with one channel rising or falling in each. For h = 64, h * 6
        // is 384: segment 1, remainder 128, rise 31 and fall 32, giving red 32 and green 63, a
        // yellowish green.
        const int segment = h * 6 / 256;
        const int rise = (h * 6 % 256) * 63 / 255;
        const int fall = 63 - rise;
        int r = 0, g = 0, b = 0;
        switch (segment) {
        case 0: r = 63, g = rise; break;
        case 1: r = fall, g = 63; break;
        case 2: g = 63, b = rise; break;
        case 3: g = fall, b = 63; break;
        case 4: r = rise, b = 63; break;
        default: r = 63, b = fall; break;
        }
        pc::outb(0x3C9, uint8_t(r));
        pc::outb(0x3C9, uint8_t(g));
        pc::outb(0x3C9, uint8_t(b));
    }
}

void wait_retrace_start() {
    // First lets a retrace already under way finish, then waits for the next to begin. Without
    // this loop, one retrace could serve several palette steps.
    while (pc::inb(0x3DA) & 8) {
    }
    while (!(pc::inb(0x3DA) & 8)) {
    }
}

}  // namespace

void draw_text_screen() {
    pc::video_set_mode(3);
    pc::video_set_cursor_shape(0x2000);  // no cursor
    // The shade goes down first and everything later is drawn over it; row 0 is left for the title
    // bar.
    for (int row = 1; row < 25; ++row) fill(0, row, 80, 0xB0, 0x01);
    fill(0, 0, 80, ' ', 0x1F);
    put_text(1, 0, "pcdemo \xB3 the virtual PC", 0x1F);

    draw_double_box(4, 2, 75, 21, 0x1B);
    put_text(30, 2, "\xB5 gL0MbA! machine \xC6", 0x1E);

    put_text(7, 4, "Colours", 0x1E);
    fill(19, 4, 49, ' ', 0x00);  // on black, so that blue shows too
    // Three columns a colour: two solid cells and a black gap. Colour 15 ends at column 66, inside
    // the black strip of columns 19 to 67.
    for (int n = 0; n < 16; ++n) {
        put(20 + n * 3, 4, 0xDB, uint8_t(n));
        put(21 + n * 3, 4, 0xDB, uint8_t(n));
        char number[4];
        std::snprintf(number, sizeof number, "%d", n);
        put_text(20 + n * 3, 5, number, 0x17);
    }

    put_text(7, 7, "Backgrounds", 0x1E);
    fill(19, 7, 49, ' ', 0x00);
    // The background number sits in bits 4 to 6 and the blink bit stays clear. Light grey, number
    // 7, gets black letters instead of white ones to stay readable.
    for (int n = 0; n < 8; ++n) put_text(20 + n * 6, 7, " Ab  ", uint8_t(n << 4 | (n == 7 ? 0 : 15)));

    put_text(7, 9, "Shades", 0x1E);
    put_text(20, 9, "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2\xDB\xDB\xDB", 0x1F);
    put_text(35, 9, "\xDF \xDC \xDD \xDE \xFE", 0x1E);

    put_text(7, 11, "Boxes", 0x1E);
    static const char* const boxes[4] = {
        "\xDA\xC4\xC4\xC2\xC4\xC4\xBF  \xD5\xCD\xCD\xD1\xCD\xCD\xB8  \xD6\xC4\xC4\xD2\xC4\xC4\xB7  \xC9\xCD\xCD\xCB\xCD\xCD\xBB",
        "\xB3  \xB3  \xB3  \xB3  \xB3  \xB3  \xBA  \xBA  \xBA  \xBA  \xBA  \xBA",
        "\xC3\xC4\xC4\xC5\xC4\xC4\xB4  \xC6\xCD\xCD\xD8\xCD\xCD\xB5  \xC7\xC4\xC4\xD7\xC4\xC4\xB6  \xCC\xCD\xCD\xCE\xCD\xCD\xB9",
        "\xC0\xC4\xC4\xC1\xC4\xC4\xD9  \xD4\xCD\xCD\xCF\xCD\xCD\xBE  \xD3\xC4\xC4\xD0\xC4\xC4\xBD  \xC8\xCD\xCD\xCA\xCD\xCD\xBC",
    };
    for (int i = 0; i < 4; ++i) put_text(20, 11 + i, boxes[i], 0x1F);
    // Half blocks tiled into a checkerboard: no seams between the cells.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 14; ++column)
            put(57 + column, 11 + row, (row + column) % 2 ? 0xDF : 0xDC, 0x4E);

    put_text(7, 16, "Letters", 0x1E);
    put_text(20, 16, "\x86 \x84 \x94  \x8F \x8E \x99   \x82 \x81 \xE1 \xED \xF8 \x9F \xAE\xAF", 0x1F);

    // 0x9E is 0x1E with bit 7 set, which makes the line blink.
    put_text(13, 19, "Press any key for the palette picture, Esc to end.", 0x9E);
    put_text(18, 23, " Alt+Enter: full screen   Alt+F12: snapshot ", 0x70);
    // The mode change wiped the clock, so it must be drawn at once even if its second hasn't
    // changed.
    last_second = -1;
    draw_clock();
}

void draw_clock() {
    const pc::DosTime t = pc::dos_get_time();
    if (t.second == last_second) return;
    last_second = t.second;
    char text[12];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    put_text(70, 0, text, 0x1E);
}

uint8_t wait_on_text_screen() {
    for (;;) {
        draw_clock();
        if (pc::con_keypressed()) {
            const char c = pc::con_readkey();
            // Left unread, it would count as a key on the picture and end that at once.
            if (c == 0) pc::con_readkey();  // second half of an extended key
            return uint8_t(c);
        }
    }
}

void draw_palette_picture() {
    pc::video_set_mode(0x13);
    load_palette(0);
    uint8_t* screen = pc::video_memory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t colour;
            if (y >= 184) {
                // Scales 320 columns to 256 entries: x = 160 gives 128 and x = 319 gives 255.
                colour = uint8_t(x * 256 / 320);  // the whole palette, left to right
            } else {
                const int dx = x - 160, dy = (y - 92) * 6 / 5;  // round on the 4:3 screen
                // The cast keeps the low eight bits, so the growing distance repeats the palette
                // as rings. At x = 0, y = 92 the sum is 533 + 11 = 544, which becomes 32.
                colour = uint8_t((dx * dx + dy * dy) / 48 + (x + y) / 8);
            }
            screen[y * 320 + x] = colour;
        }
}

uint8_t wait_on_picture() {
    // Starts at 1 because the picture was drawn with shift 0. Each retrace turns the wheel by one
    // entry, and loading right at its start keeps the change off the visible picture.
    for (int shift = 1;; ++shift) {
        wait_retrace_start();
        load_palette(shift);
        uint16_t code;
        if (pc::keyboard_peek(code)) {
            // The peek left the key in the buffer; it is taken out here so that the text screen
            // doesn't see it again.
            pc::keyboard_read();
            return pc::low(code);
        }
    }
}

int run_demo() {
    for (;;) {
        draw_text_screen();
        if (wait_on_text_screen() == key_esc) break;
        draw_palette_picture();
        if (wait_on_picture() == key_esc) break;
    }
    // Esc may come from the picture, so text mode is set again before the program ends.
    pc::video_set_mode(3);
    return 0;
}
