// One command line: an internal command, a batch file or a program.
#include <cstring>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/pc.h"

namespace command {

namespace {
const char* const internal_names[] = {"ECHO", "REM", "PAUSE", "CLS", "EXIT"};
}  // namespace

// An internal command's name ends at a word end or a dot ("ECHO." is ECHO).
const char* internal_arguments(const char* line, const char*& name) {
    for (const char* candidate : internal_names) {
        size_t n = strlen(candidate);
        size_t i = 0;
        while (i < n && upper(line[i]) == candidate[i]) ++i;
        if (i == n && (is_word_end(line[n]) || line[n] == '.')) {
            name = candidate;
            return line + n;
        }
    }
    return nullptr;
}

namespace {

void report_exec_failure(uint16_t error) {
    switch (error) {
        case 5: pc::std_out("Access denied\n"); break;
        case 8: pc::std_out("Insufficient memory\n"); break;
        case 11: pc::std_out("EXEC failure\n"); break;
        default: pc::std_out("Bad command or file name\n"); break;
    }
}

}  // namespace

void run_line(const char* line) {
    const char* start = skip_blanks(line);
    if (*start == '@') start = skip_blanks(start + 1);
    if (*start == '\0') return;

    const char* name = nullptr;
    if (const char* arguments = internal_arguments(start, name)) {
        run_internal(name, arguments);
        return;
    }

    char word[max_name + 1];
    char found[max_name + 1];
    const char* rest = take_word(start, word, sizeof word);
    if (!rest || word[0] == '\0' || !find_program(word, found)) {
        pc::std_out("Bad command or file name\n");
        return;
    }
    if (is_batch_name(found)) {
        if (processor.in_batch) {
            // Without CALL, DOS goes on with the new batch file and never
            // comes back to the rest of this one.
            memcpy(processor.batch_name, found, sizeof processor.batch_name);
            processor.batch_position = 0;
            processor.batch_ended = false;
        } else {
            run_batch(found);
        }
        return;
    }
    // The tail is the rest of the line as typed, its leading blank included.
    char tail[max_tail + 1];
    size_t length = strlen(rest);
    if (length > max_tail) length = max_tail;
    memcpy(tail, rest, length);
    tail[length] = '\0';
    uint16_t error = pc::dos_exec(found, tail);
    if (error != 0) report_exec_failure(error);
}

}  // namespace command
