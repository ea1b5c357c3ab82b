/*
 * Turns a DOS file into lines and numbers through a 512-byte buffer held in the TextFile. Reading
 * goes through a one-byte lookahead that refills the buffer on demand, so callers look at a byte
 * before they take it. A file has to be attached to a read function before any other call. The
 * line counter advances only when a line end is consumed, and the line on which a read began is
 * kept separately.
 */
#include "shell/text_file.h"

#include "machine/pc.h"

namespace shell {

namespace {
constexpr uint8_t ctrl_z = 0x1A;
constexpr uint8_t cr = 0x0D, lf = 0x0A;

// The next byte without taking it; -1 at the physical end.
int peek(TextFile& f) {
    // A refill happens only once every buffered byte is taken. The end is remembered, so later
    // calls return -1 without reading again.
    if (f.position == f.filled) {
        if (f.physical_end) return -1;
        uint16_t got = f.read(f.handle, f.buffer, sizeof f.buffer);
        f.position = 0;
        f.filled = got;
        if (got == 0) {
            f.physical_end = true;
            return -1;
        }
    }
    return f.buffer[f.position];
}

void take(TextFile& f) { ++f.position; }

bool at_line_end(int c) { return c == cr || c == lf; }
bool at_file_end(int c) { return c < 0 || c == ctrl_z; }
bool is_blank(int c) { return c == ' ' || c == '\t'; }

// Takes the line end at the read position, if any.
void take_line_end(TextFile& f) {
    int c = peek(f);
    if (c == cr) {
        take(f);
        // This peek may refill the buffer, so a CR LF pair split across two reads still counts as
        // one line end.
        if (peek(f) == lf) take(f);
        ++f.line;
    } else if (c == lf) {
        take(f);
        ++f.line;
    }
}

uint16_t dos_read_or_stop(uint16_t handle, uint8_t* buffer, uint16_t size) {
    uint16_t got = 0;
    uint16_t error = pc::dos_read(handle, buffer, size, got);
    if (error) pc::runtime_error(error);
    return got;
}
}  // namespace

void text_attach(TextFile& file, TextRead read, uint16_t handle) {
    file.read = read;
    file.handle = handle;
    file.filled = file.position = 0;
    file.physical_end = false;
    file.line = 1;
    file.last_line = 0;
}

uint16_t text_open(TextFile& file, const char* name) {
    uint16_t handle = 0;
    uint16_t error = pc::dos_open(name, pc::open_read, handle);
    text_attach(file, dos_read_or_stop, handle);
    return error;
}

void text_close(TextFile& file) { pc::dos_close(file.handle); }

// The Ctrl-Z is looked at but not taken, so the answer stays true however often it is asked.
bool text_eof(TextFile& file) { return at_file_end(peek(file)); }

// `out` needs room for max + 1 bytes, because the terminator follows the kept characters.
size_t text_read_line(TextFile& file, char* out, size_t max) {
    file.last_line = file.line;
    size_t kept = 0;
    for (int c = peek(file); !at_file_end(c) && !at_line_end(c); c = peek(file)) {
        if (kept < max) out[kept++] = char(c);
        take(file);
    }
    take_line_end(file);
    out[kept] = 0;
    return kept;
}

void text_skip_line(TextFile& file) {
    file.last_line = file.line;
    for (int c = peek(file); !at_file_end(c) && !at_line_end(c); c = peek(file)) take(file);
    take_line_end(file);
}

int16_t text_read_number(TextFile& file) {
    int16_t value = 0;
    if (!text_parse_number(file, value)) pc::runtime_error(error_bad_number);
    return value;
}

bool text_parse_number(TextFile& file, int16_t& number) {
    number = 0;
    int c = peek(file);
    while (is_blank(c) || at_line_end(c)) {
        if (is_blank(c)) take(file);
        else take_line_end(file);
        c = peek(file);
    }
    // Set after the skipping, so it names the number's own line and not a blank one before it.
    file.last_line = file.line;
    if (at_file_end(c)) return true;
    char digits[32];
    size_t length = 0;
    while (!at_file_end(c) && !at_line_end(c) && !is_blank(c)) {
        if (length < sizeof digits - 1) digits[length++] = char(c);
        else length = sizeof digits;  // far too long for a number
        take(file);
        c = peek(file);
    }
    text_skip_line(file);

    size_t i = 0;
    bool negative = false;
    if (length > 0 && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        i = 1;
    }
    if (i == length || length >= sizeof digits) return false;
    long value = 0;
    for (; i < length; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
        // Stops before `value` can overflow, yet lets 32768 through: "-32768" is accepted, while
        // "32768" fails the check after the sign is applied.
        if (value > 32768) return false;
    }
    if (negative) value = -value;
    if (value > 32767) return false;
    number = int16_t(value);
    return true;
}

}  // namespace shell
