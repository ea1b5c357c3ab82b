// The text entry viewer: a text file in a fixed line table, shown in the
// menu's text window (columns 3 to 79, rows 2 to 18) with colour codes.
#pragma once

#include <cstdint>

namespace shell {

constexpr int max_lines = 400;
constexpr int line_width = 77;
constexpr int window_rows = 17;

struct TextLine {
    uint8_t length;
    char text[line_width];
};

void open_text_entry();
void clear_text();
void load_text();
void show_page();
void scroll_down();
void scroll_up();
void find_colour(int16_t start_line);
void draw_line();

// The viewer's page keys: they set `last_shown` and show a page.
void show_first_page();   // Home
void show_last_page();    // End
void show_next_page();    // PgDn
void show_previous_page();  // PgUp

// True when the entry on show is a "Text" entry, whose carets are codes.
bool colour_codes_on();

// Fills `line_buffer` with blanks and copies line n into it.
void fill_line_buffer(int n);

}  // namespace shell
