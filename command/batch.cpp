// Batch files: read one line at a time, as DOS does, opening the file for
// each line and closing it before the line runs, so that a program that the
// line starts finds the file closed.
#include <cstdint>
#include <cstring>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/pc.h"

namespace command {

namespace {

constexpr uint8_t end_of_file_mark = 0x1A;  // Ctrl-Z

}  // namespace

bool read_batch_line(char* line) {
    if (processor.batch_ended) return false;
    uint16_t handle = 0;
    if (pc::dos_open(processor.batch_name, pc::open_read, handle) != 0) {
        pc::std_out("Batch file missing\n");
        processor.batch_ended = true;
        return false;
    }
    uint32_t position = 0;
    if (pc::dos_seek(handle, 0, int32_t(processor.batch_position), position) != 0) {
        pc::dos_close(handle);
        processor.batch_ended = true;
        return false;
    }

    // Characters past max_line are dropped up to the line's end.
    uint8_t chunk[128];
    size_t length = 0;
    bool any = false;
    bool line_done = false;
    while (!line_done) {
        uint16_t got = 0;
        if (pc::dos_read(handle, chunk, sizeof chunk, got) != 0 || got == 0) {
            processor.batch_ended = true;
            break;
        }
        any = true;
        uint16_t i = 0;
        for (; i < got; ++i) {
            if (chunk[i] == end_of_file_mark) {
                processor.batch_ended = true;
                line_done = true;
                break;
            }
            if (chunk[i] == '\n') {
                ++i;
                line_done = true;
                break;
            }
            if (length < max_line) line[length++] = char(chunk[i]);
        }
        processor.batch_position += i;
    }
    pc::dos_close(handle);
    if (length > 0 && line[length - 1] == '\r') --length;
    line[length] = '\0';
    return any;
}

void run_batch(const char* name) {
    bool echo_before = processor.echo_on;
    processor.in_batch = true;
    size_t n = strlen(name);
    if (n > max_name) n = max_name;
    memcpy(processor.batch_name, name, n);
    processor.batch_name[n] = '\0';
    processor.batch_position = 0;
    processor.batch_ended = false;

    char line[max_line + 1];
    while (!processor.exit_requested && read_batch_line(line)) {
        // Between lines Ctrl+Break ends the batch file ("^C", exit code 255):
        // the way out of a batch file that runs itself over and over.
        pc::con_keypressed();
        const char* text = skip_blanks(line);
        if (*text == ':') continue;  // a label
        bool quiet = *text == '@';
        if (quiet) text = skip_blanks(text + 1);
        if (*text == '\0') continue;
        if (processor.echo_on && !quiet) {
            pc::std_out("\n");
            show_prompt();
            pc::std_out(text);
            pc::std_out("\n");
        }
        run_line(text);
    }
    processor.in_batch = false;
    processor.echo_on = echo_before;
}

}  // namespace command
