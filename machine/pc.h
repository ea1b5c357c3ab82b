// The virtual PC as a program sees it: ports, memory, interrupts, BIOS,
// DOS and a text console. A program of the set reaches the host only
// through these calls. Every call is also a point at which the machine
// delivers pending timer and keyboard interrupts to the program's handlers,
// so no handler ever runs at the same time as program code.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// ---------------------------------------------------------------- ports
uint8_t inb(uint16_t port);
void outb(uint16_t port, uint8_t value);
uint16_t inw(uint16_t port);
void outw(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1

// ---------------------------------------------------------------- memory
// Real-mode address to host pointer. Conventional memory (below A000h) is
// the process's own; A000h is VGA memory (the linear view of mode 13h),
// B000h and B800h the text memories, 0040h the shared BIOS data area.
// Reading or writing past the end of the region that the address falls in
// is the caller's fault, as on the real machine; regions are at least 64 KB
// from the given address except the text memories (32 KB each).
uint8_t* far_pointer(uint16_t segment, uint16_t offset);
uint8_t* text_memory();       // B800:0000
uint8_t* mono_text_memory();  // B000:0000
uint8_t* video_memory();      // A000:0000
uint8_t* bios_data();         // 0040:0000

// One byte through the bus, where a program probes for memory that the
// display adapter may not have: where nothing answers, a read gives FFh
// and a write is lost.
uint8_t bus_read(uint16_t segment, uint16_t offset);
void bus_write(uint16_t segment, uint16_t offset, uint8_t value);

// VGA memory at A000:offset through the graphics controller, for the planar
// modes: map mask, write modes 0-3, set/reset, rotate, function, bit mask,
// latches, read modes 0 and 1. In mode 13h they read and write the linear view.
uint8_t vga_read(uint16_t offset);
void vga_write(uint16_t offset, uint8_t value);

// ---------------------------------------------------------------- carried data
// The data block that the running program's file carries after its code:
// the program, then the block, then a 12-byte trailer (the block's length,
// 32 bits little-endian, then "PCIMAGE1"). Read-only; {nullptr, 0} when the
// file carries none or its trailer claims more than the file holds.
struct CarriedData {
    const uint8_t* bytes;
    uint32_t size;
};
CarriedData carried_data();
constexpr char carried_trailer_tag[] = "PCIMAGE1";
constexpr uint32_t carried_trailer_size = 12;

// ---------------------------------------------------------------- registers
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
    uint16_t bp = 0;  // only int 10h 1110h/1100h read it (ES:BP font table)
};
inline uint8_t high(uint16_t r) { return uint8_t(r >> 8); }
inline uint8_t low(uint16_t r) { return uint8_t(r); }
inline uint16_t word(uint8_t hi, uint8_t lo) { return uint16_t(hi << 8 | lo); }

constexpr uint16_t flag_carry = 0x0001;
constexpr uint16_t flag_zero = 0x0040;
constexpr uint16_t flag_interrupt = 0x0200;

// Loads the registers, raises interrupt `number`, writes the registers back
// into `out` and returns the flags. Services: 10h, 15h (86h), 16h, 1Ah, 21h
// (the functions listed in dos.cpp), 33h (no mouse), and any vector that the
// program has hooked.
uint16_t call_interrupt(uint8_t number, const Registers& in, Registers& out);

// ---------------------------------------------------------------- interrupts
// Vectors are far pointers (segment << 16 | offset) kept in the process's
// interrupt vector table at 0000:0000, four bytes each, as on the PC. A
// program's own handler gets a far pointer from handler_address.
using InterruptHandler = void (*)();
uint32_t handler_address(InterruptHandler handler);
uint32_t get_vector(uint8_t number);                // DOS 35h
void set_vector(uint8_t number, uint32_t address);  // DOS 25h
void chain_interrupt(uint32_t address);             // pushf; call far address
// call far address with registers (a VESA window function): the machine's
// own ROM code takes and gives them; a program's handler finds them in
// far_call_registers(). Returns the flags.
uint16_t far_call(uint32_t address, const Registers& in, Registers& out);
const Registers& far_call_registers();
void disable_interrupts();                          // cli
void enable_interrupts();                           // sti
bool interrupts_enabled();

// ---------------------------------------------------------------- BIOS video (int 10h)
void video_set_mode(uint8_t mode);            // 00h; bit 7 keeps memory
uint8_t video_get_mode();                     // 0Fh
uint8_t video_columns();
void video_set_cursor_shape(uint16_t cx);     // 01h, CH start line, CL end line
uint16_t video_cursor_shape();
void video_set_cursor(uint8_t row, uint8_t column);  // 02h, page 0, 0-based
void video_get_cursor(uint8_t& row, uint8_t& column);
void video_select_scan_lines(uint8_t bl_code);  // 12h BL=30h: AL 0=200, 1=350, 2=400
void video_load_rom_font_8x8();               // 1112h BL=0
void video_load_rom_font_8x14();              // 1111h BL=0
void video_load_rom_font_8x16();              // 1114h BL=0
// 1110h: load `count` glyphs of `height` bytes each from `data`, starting at
// character `first`, into font block `block`.
void video_load_user_font(const uint8_t* data, int height, int first, int count, int block);
void video_tty(uint8_t ch);                   // 0Eh, teletype output at the cursor

// ---------------------------------------------------------------- BIOS keyboard (int 16h)
uint16_t keyboard_read();                     // 00h: waits; scan code high, character low
bool keyboard_peek(uint16_t& code);           // 01h: false when none waits
void keyboard_set_rate(uint8_t delay, uint8_t rate);  // 0305h
void keyboard_flush();
uint8_t keyboard_shift_flags();

// ---------------------------------------------------------------- BIOS time (int 1Ah, 15h)
uint32_t bios_ticks();                        // 1A 00h, ticks since midnight
void bios_set_ticks(uint32_t ticks);
void bios_wait_us(uint32_t microseconds);     // 15h 86h

// ---------------------------------------------------------------- DOS (int 21h)
struct DosTime {
    uint8_t hour, minute, second, hundredths;
};
DosTime dos_get_time();                       // 2Ch, derived from the BIOS tick count

// File handles are DOS handles (0 stdin, 1 stdout, 2 stderr, 5.. files).
// Results are DOS error codes: 0 success, 2 file not found, 3 path not
// found, 4 too many open files, 5 access denied, 6 invalid handle.
constexpr uint8_t open_read = 0, open_write = 1, open_read_write = 2;
uint16_t dos_open(const char* name, uint8_t mode, uint16_t& handle);     // 3Dh
uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got);  // 3Fh
uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);  // 40h
uint16_t dos_seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position);  // 42h
uint16_t dos_close(uint16_t handle);                                   // 3Eh
bool dos_is_directory(const char* name);

// Program loader (4B00h): runs `name` (a file of the current directory, or
// of drive Z:, the machine's own) with `tail` as its whole command tail and
// waits. Returns 0 when the program ran, else 2 not found, 5 access denied,
// 8 not enough memory, 11 bad format.
uint16_t dos_exec(const char* name, const char* tail);
uint8_t dos_child_exit_code();                // 4Dh
const char* dos_command_tail();               // the PSP's tail, without the CR
const char* dos_getenv(const char* name);     // nullptr when unset
void dos_at_exit(void (*handler)());          // runs on every way out, last first
[[noreturn]] void dos_exit(uint8_t code);     // 4Ch
void dos_print(const char* dollar_text);      // 09h, up to "$"
void dos_putchar(char c);                     // 02h
void dos_set_break_check(bool on);            // 33h 01h

// Standard streams of a program as a C runtime of the time offers them:
// "\n" is written as CR LF through DOS to the screen at the cursor (and to
// pcrun's own stream when headless).
void std_out(const char* text);
void std_err(const char* text);
// Headless, `line` and a line end on pcrun's own standard error, for whoever
// ran the program without a screen (an error stop that shows only on the
// screen); in a window nothing.
void headless_note(const char* line);
void std_out(const char* data, size_t length);

// The run-time error report for an input/output failure a program does not
// handle: "Runtime error N" and N as exit code.
[[noreturn]] void runtime_error(uint16_t number);

// ---------------------------------------------------------------- text console
// A console like the classic compilers' console units. Positions are
// 1-based and relative to the window. Output goes straight into the text
// memory at the cursor in the current attribute; bell, backspace, carriage
// return and line feed act (line feed moves down one row and keeps the
// column); the window scrolls at its bottom.
void con_window(int x1, int y1, int x2, int y2);  // also moves the cursor to 1,1
void con_full_window();
int con_window_left();
int con_window_top();
int con_window_right();
int con_window_bottom();
void con_text_attr(uint8_t attribute);
uint8_t con_get_attr();
void con_text_color(uint8_t colour);       // keeps the background; 128 adds blink
void con_text_background(uint8_t colour);  // keeps the foreground
void con_clrscr();
void con_clreol();
void con_gotoxy(int x, int y);
int con_wherex();
int con_wherey();
void con_insline();
void con_delline();
void con_write(char c);
void con_write(const char* text);
void con_write(const char* text, size_t length);
void con_writeln(const char* text = "");  // text, then CR LF
char con_readkey();                        // one byte, extended keys as 0 then scan code
bool con_keypressed();
// Reads a line with echo and Backspace into `buffer` (at most max bytes,
// no terminator kept beyond the returned length); Enter ends it and moves
// to the next line. Returns the length.
size_t con_readln(char* buffer, size_t max);
void con_delay(uint16_t milliseconds);
void con_sound(uint16_t hz);
void con_nosound();
void con_set_break_check(bool on);         // Ctrl+Break writes "^C" and ends with 255

// ---------------------------------------------------------------- runtime
// The compilers' runtime random generator: the 32-bit seed steps as
// seed * 134775813 + 1, and a draw takes the high half of seed * range, an
// even spread over 0 .. range - 1. Each program keeps its own seed.
inline uint32_t random_next(uint32_t& seed, uint32_t range) {
    seed = seed * 134775813u + 1u;
    return uint32_t((uint64_t(seed) * range) >> 32);
}

// ---------------------------------------------------------------- machine
// Time since the machine started, in nanoseconds of machine time.
uint64_t machine_time_ns();

}  // namespace pc

// A program's entry; the machine's main() attaches to (or makes) a machine
// and calls it. Return value is the exit code.
int dos_main();
