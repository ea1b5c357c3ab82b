// Reading DOS text files line by line: lines end in CR LF (a lone CR or LF
// is taken as a line end too), a Ctrl-Z or the physical end ends the file.
// A line longer than wanted is cut and the rest of it skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

struct TextFile {
    uint16_t handle;
    uint8_t buffer[512];
    uint16_t filled;
    uint16_t position;
    bool physical_end;
};

// Opens for reading; returns the DOS error code (0: opened).
uint16_t text_open(TextFile& file, const char* name);
void text_close(TextFile& file);
// True at the physical end or at a Ctrl-Z.
bool text_eof(TextFile& file);
// Reads one line, keeps at most `max` characters in `out` (terminated) and
// returns how many were kept.
size_t text_read_line(TextFile& file, char* out, size_t max);
void text_skip_line(TextFile& file);
// A decimal integer line: leading blanks and line ends are skipped, the
// number ends at a blank or the line end, the rest of its line is skipped.
// 0 at the end of the file; anything else but a 16-bit signed number ends
// the program with the run-time error for a bad number.
int16_t text_read_number(TextFile& file);

// Run-time error numbers of the input/output failures the shell does not handle.
constexpr uint16_t error_disk_read = 100;
constexpr uint16_t error_bad_number = 106;

}  // namespace shell
