// Colour codes: "^" and three digits set the colour of what follows, in
// "Text" entries only. Drawing a line, and the backward search for the
// colour in force at a line.
#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell {

namespace {
constexpr char caret = '^';
constexpr int last_drawn_position = 76;

// A line's character at a 1-based position; blanks past its end.
char line_char(int n, int position) {
    if (n < 1 || n > max_lines) return ' ';
    const TextLine& line = shell_state.text_lines[n];
    return position >= 1 && position <= line.length ? line.text[position - 1] : ' ';
}

char buffer_char(int position) {
    return position >= 1 && position <= 80 ? shell_state.line_buffer[position] : ' ';
}

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

void apply_colour(char d1, char d2, char d3) {
    shell_state.text_colour = uint16_t(100 * digit_value(d1) + 10 * digit_value(d2) + digit_value(d3));
    pc::con_text_attr(uint8_t(shell_state.text_colour));
}
}  // namespace

bool colour_codes_on() {
    return shell_state.loaded_entry >= 1 && shell_state.loaded_entry <= shell_state.catalogue.entry_count &&
           shell_state.catalogue.entries[shell_state.loaded_entry].entry_type == type_text;
}

void find_colour(int16_t start_line) {
    for (int n = start_line; n >= 1; --n)
        for (int p = line_width; p >= 1; --p)
            if (line_char(n, p) == caret) {
                apply_colour(line_char(n, p + 1), line_char(n, p + 2), line_char(n, p + 3));
                return;
            }
    pc::con_text_attr(15);
}

void draw_line() {
    const bool codes = colour_codes_on();
    int p = 1;
    do {
        char ch = buffer_char(p);
        if (ch == caret && codes) {
            apply_colour(buffer_char(p + 1), buffer_char(p + 2), buffer_char(p + 3));
            p += 4;
            ch = buffer_char(p);  // written as it is, even another caret
        }
        pc::con_write(ch);
        ++p;
        // The exact test against the length lets a code that runs past the
        // line's end draw blanks up to the last position.
    } while (p <= last_drawn_position && p != shell_state.line_buffer_length + 1);
}

}  // namespace shell
