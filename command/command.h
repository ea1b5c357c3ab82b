// COMMAND.COM: the command processor that COMSPEC names. "/C <line>" runs
// one command line (a program or a batch file) and ends; with no tail it is
// a DOS prompt that runs lines until EXIT. Batch files run their lines in
// order with @, ECHO, REM, PAUSE, CLS and EXIT; any other first word is a
// program of the current directory, started with the rest of the line as
// its command tail.
#pragma once

#include <cstddef>

namespace command {

constexpr size_t max_line = 127;  // a DOS command line, without its CR
constexpr size_t max_tail = 126;  // what fits in a program's command tail
constexpr size_t max_name = 12;   // 8.3 file name

// The processor's state, made once at start.
struct processor_record {
    bool echo_on;
    bool exit_requested;
    bool in_batch;
    char batch_name[max_name + 1];   // the batch file being run
    unsigned long batch_position;    // where its next line starts
    bool batch_ended;                // Ctrl-Z or end of file reached
};
extern processor_record processor;

// Runs the processor on its command tail; returns the exit code.
int run_command_processor(const char* tail);

// Runs one command line. From a batch file, a batch file named on the line
// takes the place of the running one; otherwise it is run to its end.
void run_line(const char* line);

// Runs the batch file `name` (as found in the current directory) to its end
// or until EXIT.
void run_batch(const char* name);

// Reads the batch file's next line into `line` (at most max_line bytes and a
// terminator); false when the file has no more lines or cannot be read.
bool read_batch_line(char* line);

// The internal commands; `arguments` is the text right after the command's
// name. Returns false when `word` is no internal command.
bool run_internal(const char* word, const char* arguments);

// Finds the program that the command word names, as DOS does: a name with
// an extension is taken as it is; without one NAME, NAME.COM, NAME.EXE and
// NAME.BAT are tried in that order. Writes the file name found into `found`
// (max_name + 1 bytes); false when there is none.
bool find_program(const char* word, char* found);
// The same with another test of whether a file is there (magcheck's, on the host).
bool find_program_with(const char* word, char* found, bool (*file_exists)(const char* name));

// When the line (after blanks and @) starts with an internal command's
// name: that name, and where its arguments start; else nullptr.
const char* internal_arguments(const char* line, const char*& name);
bool is_batch_name(const char* name);

// The prompt shown before a command, "C:\>".
void show_prompt();

}  // namespace command
