// The command processor's start: "/C <line>" or the prompt.
#include <cstring>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/pc.h"

namespace command {

processor_record processor;

void show_prompt() { pc::std_out("C:\\>"); }

namespace {

void run_prompt() {
    char line[max_line + 1];
    while (!processor.exit_requested) {
        if (processor.echo_on) show_prompt();
        size_t length = pc::con_readln(line, max_line);
        if (length > max_line) length = max_line;
        line[length] = '\0';
        bool something = *skip_blanks(line) != '\0';
        run_line(line);
        // DOS leaves an empty line between a command's output and the next prompt.
        if (something && processor.echo_on && !processor.exit_requested) pc::std_out("\n");
    }
}

}  // namespace

int run_command_processor(const char* tail) {
    processor = processor_record{};
    processor.echo_on = true;
    const char* p = skip_blanks(tail ? tail : "");
    if (p[0] == '/' && upper(p[1]) == 'C') {
        char line[max_line + 1];
        size_t length = strlen(p + 2);
        if (length > max_line) length = max_line;
        memcpy(line, p + 2, length);
        line[length] = '\0';
        run_line(line);
        return 0;
    }
    run_prompt();
    return 0;
}

}  // namespace command
