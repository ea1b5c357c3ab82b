// Opening a text entry: its file read into the line table.
#include "shell/viewer.h"

#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/shell_state.h"
#include "shell/text_file.h"

namespace shell {

// Every line becomes 77 blanks, so table lines beyond the end of a shorter text hold blanks and
// not the previous entry's text.
void clear_text() {
    for (TextLine& line : shell_state.text_lines) {
        line.length = line_width;
        std::memset(line.text, ' ', line_width);
    }
}

void load_text() {
    TextFile file;
    uint16_t error = text_open(file, shell_state.catalogue.parameter);
    if (error) pc::runtime_error(error);
    char line[line_width + 1];
    int16_t n = 0;
    // The body runs before the end test, so an empty file still gives one line of length 0. Lines
    // are stored from index 1.
    do {
        TextLine& to = shell_state.text_lines[++n];
        to.length = uint8_t(text_read_line(file, line, line_width));
        std::memcpy(to.text, line, to.length);
    } while (!text_eof(file) && n < max_lines);
    shell_state.line_count = n;
    shell_state.last_shown = 0;
    text_close(file);
}

void open_text_entry() {
    shell_state.text_colour = 15;
    shell_state.last_shown = 0;
    // Must precede load_text, which opens the file named in the catalogue's parameter.
    read_parameter();
    clear_text();
    load_text();
    show_page();
}

void fill_line_buffer(int n) {
    std::memset(shell_state.line_buffer, ' ', sizeof shell_state.line_buffer);
    shell_state.line_buffer_length = 0;
    if (n < 1 || n > max_lines) return;
    const TextLine& line = shell_state.text_lines[n];
    // Text starts at index 1, so position p of the line is line_buffer[p]; a line number out of
    // range leaves blanks and length 0.
    std::memcpy(shell_state.line_buffer + 1, line.text, line.length);
    shell_state.line_buffer_length = line.length;
}

}  // namespace shell
