/*
 * Draws the title letter by letter through the console calls and switches the cursor by its scan
 * lines. Each letter starts at column 80 and steps left to its place, with a key check after every
 * step.
 */
#include "guess/effects.h"

#include <cstring>

#include "guess/random.h"
#include "machine/pc.h"

namespace guess {

namespace {

void set_cursor_lines(uint16_t cx) {
    pc::Registers in, out;
    in.ax = 0x0100;
    in.cx = cx;
    pc::call_interrupt(0x10, in, out);
}

void put_letter(int column, int row, char letter, uint8_t colour) {
    pc::con_gotoxy(column, row);
    pc::con_text_color(colour);
    pc::con_write(letter);
}

}  // namespace

// Bit 5 of the start line, set in 26h, turns the cursor off.
void hide_cursor() { set_cursor_lines(0x2607); }
void restore_cursor() { set_cursor_lines(0x0506); }

void fly_in_text(const char* text, int x, int y, bool random_colours) {
    randomize();
    uint8_t colour = 15;
    int length = int(std::strlen(text));
    if (x == 0) x = 40 - length / 2;
    for (int i = 0; i < length; ++i) {
        // A letter that would rest beyond the last column has no place.
        if (x + 1 > 80) break;
        int position = 80;
        if (random_colours) colour = uint8_t(random_number(14) + 1);
        int step = 5;
        do {
            put_letter(position, y, text[i], 0);  // rubs out its last image
            while (x + step + 1 > position) --step;
            // The step shrinks so that the letter never passes x + 1: for a target of 68 it goes
            // 80, 75, 70, 68.
            position -= step;
            put_letter(position, y, text[i], colour);
            pc::con_delay(10);
        } while (position != x + 1 && !pc::con_keypressed());
        if (pc::con_keypressed()) {
            restore_cursor();
            pc::con_text_color(15);
            pc::con_clrscr();
            pc::dos_exit(0);
        }
        ++x;
    }
}

}  // namespace guess
