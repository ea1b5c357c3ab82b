// Opening a text entry: its file read into the line table.
#include "shell/viewer.h"

#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/text_file.h"

namespace shell {

TextLine text_lines[max_lines + 1];
int16_t line_count = 0;
int16_t last_shown = 0;
uint16_t text_colour = 15;
char line_buffer[81];
int line_buffer_length = 0;

void clear_text() {
    for (TextLine& line : text_lines) {
        line.length = line_width;
        std::memset(line.text, ' ', line_width);
    }
}

void load_text() {
    TextFile file;
    uint16_t error = text_open(file, catalogue.parameter);
    if (error) pc::runtime_error(error);
    char line[line_width + 1];
    int16_t n = 0;
    do {
        TextLine& to = text_lines[++n];
        to.length = uint8_t(text_read_line(file, line, line_width));
        std::memcpy(to.text, line, to.length);
    } while (!text_eof(file) && n < max_lines);
    line_count = n;
    last_shown = 0;
    text_close(file);
}

void open_text_entry() {
    text_colour = 15;
    last_shown = 0;
    read_parameter();
    clear_text();
    load_text();
    show_page();
}

void fill_line_buffer(int n) {
    std::memset(line_buffer, ' ', sizeof line_buffer);
    line_buffer_length = 0;
    if (n < 1 || n > max_lines) return;
    const TextLine& line = text_lines[n];
    std::memcpy(line_buffer + 1, line.text, line.length);
    line_buffer_length = line.length;
}

}  // namespace shell
