// DOS services of a process: its PSP and environment, memory blocks,
// console I/O, exit handlers and ends, and the INT 21h dispatcher.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/internal.h"

namespace pc {

void close_all_files();

namespace {

// Once this many handlers are registered, dos_at_exit ignores further ones.
constexpr int max_exit_handlers = 32;
void (*exit_handlers[max_exit_handlers])();
int exit_handler_count = 0;
// Set while the exit handlers run, so that a handler which itself ends the program does not start
// them again.
bool terminating = false;
uint8_t child_exit_code = 0;

// Standard input from the console: DOS reads a whole line with echo.
char line[258];
// The bytes from line_pos to line_length are typed but not yet read; when the two meet, the next
// console_read collects a new line.
size_t line_length = 0, line_pos = 0;

// Memory blocks of the DOS heap, in paragraphs.
struct Block {
    uint16_t segment, paragraphs;
};
constexpr int max_blocks = 64;
// Kept sorted by segment and without overlaps. The gaps between neighbours are the free memory,
// and no other record of it exists.
Block blocks[max_blocks];
int block_count = 0;

// dos_command_tail hands out a pointer to this buffer, so its text changes with the next
// dos_init_process.
char tail_copy[128];

// Measures the gap before each block and, in the last round, the one up to the heap's end. In a
// heap of paragraphs 0 to 100 with blocks at 0 (10 long) and 30 (20 long), the gaps are 20 and 50,
// so it returns 50 with at = 50.
uint16_t largest_free(uint16_t& at) {
    uint16_t best = 0;
    at = 0;
    uint16_t cursor = heap_first_segment;
    for (int i = 0; i <= block_count; ++i) {
        uint16_t next = i < block_count ? blocks[i].segment : heap_end_segment;
        if (next > cursor && uint16_t(next - cursor) > best) {
            best = uint16_t(next - cursor);
            at = cursor;
        }
        if (i < block_count) cursor = uint16_t(blocks[i].segment + blocks[i].paragraphs);
    }
    return best;
}

// First fit: the block goes at the start of the lowest gap that holds it. On failure segment is
// left alone and largest tells the caller what would fit.
bool allocate(uint16_t paragraphs, uint16_t& segment, uint16_t& largest) {
    uint16_t cursor = heap_first_segment;
    for (int i = 0; i <= block_count; ++i) {
        uint16_t next = i < block_count ? blocks[i].segment : heap_end_segment;
        if (next >= cursor && uint32_t(next - cursor) >= paragraphs) {
            if (block_count == max_blocks) break;
            // Moves the later blocks up one entry to keep the table sorted; for a block at the end
            // this moves nothing.
            std::memmove(blocks + i + 1, blocks + i, sizeof(Block) * size_t(block_count - i));
            blocks[i] = Block{cursor, paragraphs};
            ++block_count;
            segment = cursor;
            return true;
        }
        if (i < block_count) cursor = uint16_t(blocks[i].segment + blocks[i].paragraphs);
    }
    uint16_t at;
    largest = largest_free(at);
    return false;
}

int find_block(uint16_t segment) {
    for (int i = 0; i < block_count; ++i)
        if (blocks[i].segment == segment) return i;
    return -1;
}

// Shows the character on the machine's screen, and in a headless run also on the host's standard
// output.
void echo(uint8_t c) {
    tty_write(c);
    if (shared_state->headless) write_host_stream(1, reinterpret_cast<const char*>(&c), 1);
}

// Does not return: dos_exit ends in a throw in test mode and in _exit otherwise.
void control_c() {
    echo('^');
    echo('C');
    echo('\r');
    echo('\n');
    dos_exit(255);
}

const char* runtime_error_text(uint16_t n) {
    switch (n) {
    case 2: return "File not found";
    case 3: return "Path not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: return "Invalid file handle";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 103: return "File not open";
    case 106: return "Invalid numeric format";
    default: return "I/O error";
    }
}

}  // namespace

// While this is set, write_host_stream appends both host streams to it in the order written and
// nothing reaches the descriptors. The string must live as long as it is set here.
std::string* captured_output = nullptr;

void write_host_stream(int fd, const char* data, size_t n) {
    if (captured_output) {
        captured_output->append(data, n);
        return;
    }
    // The host may take only part of the data, so the rest is offered again; an error ends the
    // attempt.
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w <= 0) return;
        data += w;
        n -= size_t(w);
    }
}

// Serves a read from the line typed, at most one line per call. With DIR and Enter typed, the line
// is 5 bytes: a read of 2 gets DI, and the next, larger one gets R, CR and LF without waiting for
// a key.
uint16_t console_read(void* buffer, uint16_t count, uint16_t& got) {
    if (line_pos >= line_length) {
        line_length = line_pos = 0;
        for (;;) {
            if (process_state.break_pending) {
                // Cleared before the exit, so that an exit handler which reads the console does
                // not meet the same break again.
                process_state.break_pending = false;
                control_c();
            }
            uint16_t code = keyboard_read();
            uint8_t c = low(code);
            if (c == 3) control_c();
            if (c == 13) {
                echo('\r');
                echo('\n');
                line[line_length++] = '\r';
                line[line_length++] = '\n';
                break;
            }
            // Backspace, blank, backspace wipes the character from the screen; on an empty line
            // the key does nothing, which protects the prompt before it.
            if (c == 8) {
                if (line_length > 0) {
                    --line_length;
                    echo(8);
                    echo(' ');
                    echo(8);
                }
                continue;
            }
            // Drops keys without a character, other control codes, and text beyond 127 characters.
            // Enter is handled above, so a full line can still be ended.
            if (c == 0 || c < 32 || line_length >= 127) continue;
            line[line_length++] = char(c);
            echo(c);
        }
    }
    size_t n = std::min(size_t(count), line_length - line_pos);
    std::memcpy(buffer, line + line_pos, n);
    line_pos += n;
    got = uint16_t(n);
    return 0;
}

void dos_init_process(const char* tail) {
    // The test mode is the one setting that must outlive the reset of the process state.
    bool test = process_state.test_mode;
    process_state = ProcessState{};
    process_state.test_mode = test;
    // Zeroes the 640 KB of conventional memory, so it has to come before the PSP and the
    // environment are written below.
    std::memset(conventional(), 0, 0xA0000);
    clear_process_rom();
    init_vectors();
    block_count = 0;
    exit_handler_count = 0;
    soundkit_init_process();
    terminating = false;
    line_length = line_pos = 0;
    std::snprintf(tail_copy, sizeof tail_copy, "%s", tail ? tail : "");
    uint8_t* psp = far_pointer(psp_segment, 0);
    // CD 20 is the INT 20h instruction with which a DOS PSP begins.
    psp[0] = 0xCD;
    psp[1] = 0x20;
    uint16_t env = env_segment;
    std::memcpy(psp + 0x2C, &env, 2);
    size_t n = std::strlen(tail_copy);
    // The tail area is 128 bytes from 80h: the count, up to 126 characters and the CR, which then
    // falls on FFh, the last byte of the PSP.
    if (n > 126) n = 126;
    psp[0x80] = uint8_t(n);
    std::memcpy(psp + 0x81, tail_copy, n);
    psp[0x81 + n] = '\r';
    uint8_t* e = far_pointer(env_segment, 0);
    const char* comspec = std::getenv("COMSPEC");
    int len = std::snprintf(reinterpret_cast<char*>(e), 0x2F0, "COMSPEC=%s", comspec ? comspec : "");
    // With COMSPEC set, the next line adds the second zero that ends a DOS environment. Without
    // it, len + 1 is 0 and the zero goes on the first byte, so the list reads as empty.
    if (!comspec) len = -1;
    e[len + 1] = 0;
    con_init();
}

const char* dos_command_tail() { return tail_copy; }

const char* dos_getenv(const char* name) {
    // Names that begin with PCMACHINE read as not set. Others come from the host's environment,
    // not from the block at env_segment.
    if (!name || std::strncmp(name, "PCMACHINE", 9) == 0) return nullptr;
    return std::getenv(name);
}

void dos_at_exit(void (*handler)()) {
    if (exit_handler_count < max_exit_handlers) exit_handlers[exit_handler_count++] = handler;
}

// Last registered, first run. The count drops before the call, so no handler runs twice if one of
// them ends the program, and a handler registered meanwhile still gets its turn.
void run_exit_handlers() {
    while (exit_handler_count > 0) exit_handlers[--exit_handler_count]();
}

// The handlers run while the files are still open, then the files close and the exit code is
// stored. Test mode throws ProgramExit so that the host process lives on; otherwise _exit ends it
// without the host's own atexit work.
void terminate_process(int code) {
    if (!terminating) {
        terminating = true;
        run_exit_handlers();
    }
    close_all_files();
    shared_state->process[shared_state->depth].exit_code = code;
    if (process_state.test_mode) {
        terminating = false;
        throw ProgramExit{code};
    }
    _exit(code);
}

void dos_exit(uint8_t code) {
    service();
    terminate_process(code);
}

void runtime_error(uint16_t number) {
    char text[96];
    std::snprintf(text, sizeof text, "Runtime error %u: %s.\n", unsigned(number), runtime_error_text(number));
    std_out(text);
    // An exit code is one byte, so only the low byte of the error number is passed on.
    terminate_process(number & 0xFF);
}

void dos_print(const char* dollar_text) {
    // Text without a dollar sign is printed up to its terminating zero.
    const char* end = std::strchr(dollar_text, '$');
    uint16_t done;
    dos_write(1, dollar_text, uint16_t(end ? end - dollar_text : std::strlen(dollar_text)), done);
}

void dos_putchar(char c) {
    uint16_t done;
    dos_write(1, &c, 1, done);
}

void dos_set_break_check(bool on) { process_state.dos_break_check = on; }

uint8_t dos_child_exit_code() { return child_exit_code; }
void set_child_exit_code(uint8_t code) { child_exit_code = code; }

static void std_stream(uint16_t handle, const char* data, size_t length) {
    // A C runtime's text mode: "\n" goes out as CR LF.
    char buffer[256];
    size_t n = 0;
    uint16_t done;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] == '\n') buffer[n++] = '\r';
        buffer[n++] = data[i];
        // One character adds at most two bytes, so the buffer is sent as soon as fewer than three
        // are free; n is thus at most 253 when a character comes in.
        if (n >= sizeof buffer - 2) {
            dos_write(handle, buffer, uint16_t(n), done);
            n = 0;
        }
    }
    if (n) dos_write(handle, buffer, uint16_t(n), done);
}

void std_out(const char* data, size_t length) { std_stream(1, data, length); }
void std_out(const char* text) { std_stream(1, text, std::strlen(text)); }
void std_err(const char* text) { std_stream(2, text, std::strlen(text)); }

// Writes to the host's standard error and leaves the machine's screen alone.
void headless_note(const char* line) {
    if (!shared_state->headless) return;
    write_host_stream(2, line, std::strlen(line));
    write_host_stream(2, "\n", 1);
}

// Results go back in r, and the return value is the flags the caller sees. A failure sets carry
// and puts the DOS error code in AX, through fail.
uint16_t int21_dos(Registers& r) {
    uint8_t ah = high(r.ax), al = low(r.ax);
    auto fail = [&](uint16_t code) {
        r.ax = code;
        return uint16_t(flag_interrupt | flag_carry);
    };
    auto name_at = [&](uint16_t seg, uint16_t off) { return reinterpret_cast<const char*>(far_pointer(seg, off)); };
    switch (ah) {
    case 0x02: dos_putchar(char(low(r.dx))); r.ax = word(ah, low(r.dx)); return flag_interrupt;
    case 0x06:
        // DL = FFh asks for a key instead of printing one. The peek comes first so that the call
        // never waits; the zero flag reports that no key was there.
        if (low(r.dx) != 0xFF) {
            dos_putchar(char(low(r.dx)));
            return flag_interrupt;
        } else {
            uint16_t code;
            if (!keyboard_peek(code)) return flag_interrupt | flag_zero;
            keyboard_read();
            r.ax = word(ah, low(code));
            return flag_interrupt;
        }
    case 0x07:
    // Both take a key directly, without echo and without the line buffer of console_read.
    case 0x08: r.ax = word(ah, low(keyboard_read())); return flag_interrupt;
    case 0x09: dos_print(name_at(r.ds, r.dx)); r.ax = word(ah, '$'); return flag_interrupt;
    case 0x0B: {
        uint16_t code;
        r.ax = word(ah, keyboard_peek(code) ? 0xFF : 0x00);
        return flag_interrupt;
    }
    case 0x25: set_vector(al, uint32_t(r.ds) << 16 | r.dx); return flag_interrupt;
    case 0x2A: {
        const DosDate date = machine_date();
        r.cx = date.year;
        r.dx = word(date.month, date.day);
        r.ax = word(ah, day_of_week(date));
        return flag_interrupt;
    }
    case 0x2C: {
        DosTime t = dos_get_time();
        r.cx = word(t.hour, t.minute);
        r.dx = word(t.second, t.hundredths);
        return flag_interrupt;
    }
    // The major version goes in AL and the minor in AH: DOS 5.0.
    case 0x30: r.ax = 0x0005; r.bx = 0; return flag_interrupt;
    case 0x33:
        if (al == 0) r.dx = word(high(r.dx), process_state.dos_break_check);
        else if (al == 1) process_state.dos_break_check = low(r.dx) != 0;
        return flag_interrupt;
    case 0x35: {
        uint32_t v = get_vector(al);
        r.es = uint16_t(v >> 16);
        r.bx = uint16_t(v);
        return flag_interrupt;
    }
    case 0x3D: {
        uint16_t h;
        if (uint16_t e = dos_open(name_at(r.ds, r.dx), al, h)) return fail(e);
        r.ax = h;
        return flag_interrupt;
    }
    case 0x3E:
        if (uint16_t e = dos_close(r.bx)) return fail(e);
        return flag_interrupt;
    case 0x3F: {
        uint16_t got;
        if (uint16_t e = dos_read(r.bx, far_pointer(r.ds, r.dx), r.cx, got)) return fail(e);
        r.ax = got;
        return flag_interrupt;
    }
    case 0x40: {
        uint16_t done;
        if (uint16_t e = dos_write(r.bx, far_pointer(r.ds, r.dx), r.cx, done)) return fail(e);
        r.ax = done;
        return flag_interrupt;
    }
    case 0x42: {
        uint32_t pos;
        // CX:DX is one signed offset: FFFFh:FFFEh is -2, two bytes back from the place the method
        // names.
        if (uint16_t e = dos_seek(r.bx, al, int32_t(uint32_t(r.cx) << 16 | r.dx), pos)) return fail(e);
        r.dx = uint16_t(pos >> 16);
        r.ax = uint16_t(pos);
        return flag_interrupt;
    }
    case 0x44:
        if (al == 0) {
            // Bit 7 marks a character device, so programs see the standard handles as a console
            // and the others as files.
            r.dx = r.bx <= 2 ? 0x80D3 : 0x0002;
            return flag_interrupt;
        }
        return fail(1);
    case 0x48: {
        uint16_t seg, largest = 0;
        if (!allocate(r.bx, seg, largest)) {
            // Programs commonly ask for FFFFh paragraphs just to learn this number, then ask again
            // for what there is.
            r.bx = largest;
            return fail(8);
        }
        r.ax = seg;
        return flag_interrupt;
    }
    case 0x49: {
        int i = find_block(r.es);
        if (i < 0) return fail(9);
        // Removing the entry is all it takes: the space joins the free gaps beside it, since gaps
        // are worked out from the table.
        std::memmove(blocks + i, blocks + i + 1, sizeof(Block) * size_t(block_count - i - 1));
        --block_count;
        return flag_interrupt;
    }
    case 0x4A: {
        int i = find_block(r.es);
        if (i < 0) return fail(9);
        uint16_t limit = i + 1 < block_count ? blocks[i + 1].segment : heap_end_segment;
        // A block is resized in place and never moved, so the next block or the heap's end limits
        // it. With a block at 2000h and the next at 2100h, asking for 180h fails with BX = 100h
        // and changes nothing. The sum is 32 bits wide so that it cannot wrap.
        if (uint32_t(r.es) + r.bx > limit) {
            r.bx = uint16_t(limit - r.es);
            return fail(8);
        }
        blocks[i].paragraphs = r.bx;
        return flag_interrupt;
    }
    case 0x4B: {
        if (al != 0) return fail(1);
        // In the parameter block the far pointer to the command tail is at offset 2, offset word
        // first. The tail starts with its length, cut to 126 here to leave room for the zero.
        const uint8_t* block = far_pointer(r.es, r.bx);
        uint16_t toff, tseg;
        std::memcpy(&toff, block + 2, 2);
        std::memcpy(&tseg, block + 4, 2);
        const uint8_t* t = far_pointer(tseg, toff);
        char tail[128];
        size_t n = std::min<size_t>(t[0], 126);
        std::memcpy(tail, t + 1, n);
        tail[n] = 0;
        if (uint16_t e = dos_exec(name_at(r.ds, r.dx), tail)) return fail(e);
        return flag_interrupt;
    }
    // Needs no break, since dos_exit does not return.
    case 0x4C: dos_exit(al);
    // AH is 0, which in DOS means a normal end; reading the code does not clear it.
    case 0x4D: r.ax = child_exit_code; return flag_interrupt;
    case 0x51:
    case 0x62: r.bx = psp_segment; return flag_interrupt;
    }
    return fail(1);
}

}  // namespace pc
