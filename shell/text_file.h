// Reading DOS text files line by line: lines end in CR LF (a lone CR or LF
// is taken as a line end too), a Ctrl-Z or the physical end ends the file.
// A line longer than wanted is cut and the rest of it skipped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shell {

// Reads up to `size` bytes of the file `handle` into `buffer`; returns how
// many, 0 at its end. The shell's reads through DOS end the program on a
// read error; magcheck's read host files.
using TextRead = uint16_t (*)(uint16_t handle, uint8_t* buffer, uint16_t size);

struct TextFile {
    TextRead read;
    uint16_t handle;
    uint8_t buffer[512];
    uint16_t filled;
    uint16_t position;
    bool physical_end;
    int line;       // the line the read position is on, from 1
    int last_line;  // the line the last line or number read was on
};

// Opens for reading through DOS; returns the DOS error code (0: opened).
uint16_t text_open(TextFile& file, const char* name);
void text_close(TextFile& file);
// Starts reading an opened file with `read`.
void text_attach(TextFile& file, TextRead read, uint16_t handle);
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
// The same, false (and 0) for a line that is no 16-bit signed number.
bool text_parse_number(TextFile& file, int16_t& value);

// Run-time error numbers of the input/output failures the shell does not handle.
constexpr uint16_t error_disk_read = 100;
constexpr uint16_t error_bad_number = 106;

}  // namespace shell
