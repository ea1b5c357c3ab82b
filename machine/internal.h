// What the machine's own files share inside one process.
#pragma once

#include "machine/not_for_programs.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "machine/dos_date.h"
#include "machine/pc.h"
#include "machine/state.h"

namespace pc {

extern SharedState* shared_state;  // the machine this process runs on

// Why the machine is being called. A port access or a look at the keyboard
// or the clock advances virtual time; `look` is any other call that only
// reads what the machine shows (none moves time on). Every call but a look
// or a port read counts as the program doing something.
enum class Poll { none, port, keyboard, clock, look };

// Delivers due timer and keyboard interrupts; under virtual time a poll
// moves the clock on by a small fixed step. Every public call starts here.
void service(Poll kind = Poll::none);

uint64_t now_ns();
// Lets machine time pass until `t`, delivering interrupts on the way.
void wait_until(uint64_t t);

// Idling in real time (machine/idle.cpp). The program read a value that
// changes by itself at machine time `t` (the PIT counter, the retrace bit).
void watch_until(uint64_t t);
// Sleeps until machine time `deadline` at the latest; a key from the host
// or a stop request wakes it at once.
void sleep_until(uint64_t deadline);
// A look at the keyboard found nothing. When the program has done nothing
// but look since its last such look, it waits for something to change:
// sleeps until the next timer interrupt, key-script deadline, change of a
// watched value, key or stop request.
void idle_look();
// What idle_look waits for: the machine time to sleep until (UINT64_MAX: a
// key or a stop request only), or 0 for not at all. Starts the next round
// of watching.
uint64_t empty_look_deadline();
// A blocking read found nothing: sleeps the same way.
void idle_wait();
// Sleeps on `word` while it holds `seen`, until the host clock reaches the deadline.
void wait_for_wake(std::atomic<uint32_t>& word, uint32_t seen, int64_t host_deadline_ns);
// Wakes whoever sleeps on `word` (after it was changed).
void wake_waiters(std::atomic<uint32_t>& word);
// Under virtual time: moves machine time on to `t`, handing over on the way
// every frame a recording takes (machine/frame_handoff.cpp).
void set_virtual_now(uint64_t t);
// When the retrace bit of the input status register next changes after `t`.
uint64_t next_retrace_change(uint64_t t);
// The key-read log of the benchmarks: the host time at which the program
// takes each key, when PCMACHINE_KEY_LOG names a file.
void log_key_read(uint16_t code);

constexpr uint64_t poll_step_ns = 20'000;  // a look at the keyboard or the clock
constexpr uint64_t port_step_ns = 1'000;   // an ISA port access

// Per-process state of the running program.
struct ProcessState {
    bool interrupts_on = true;
    int interrupt_depth = 0;
    bool in_service = false;
    bool break_pending = false;   // Ctrl+Break seen by the keyboard handler
    bool con_break_check = true;
    bool dos_break_check = false;
    bool test_mode = false;        // in-process test machine: exits throw
    int pending_scan = -1;         // second byte of an extended key for con_readkey
    bool acted = true;             // did something but look since the last empty keyboard look
    uint64_t watch_change_ns = UINT64_MAX;  // earliest change of a watched value since then
};
extern ProcessState process_state;

// Exits of the in-process test machine.
struct ProgramExit {
    int code;
};

// Conventional memory of this process (640 KB, IVT at 0, PSP, DOS heap).
uint8_t* conventional();
void clear_process_rom();  // the video BIOS area starts empty in every program
constexpr uint16_t psp_segment = 0x0FF0;
constexpr uint16_t env_segment = 0x0FC0;
constexpr uint16_t heap_first_segment = 0x1000;
constexpr uint16_t heap_end_segment = 0x9FFF;

// Interrupts.
void raise_interrupt(uint8_t number);    // as hardware or INT n with no registers
bool vector_is_default(uint8_t number);
void init_vectors();
void bios_timer_tick();                  // the BIOS's INT 08h
void bios_keyboard_irq();                // the BIOS's INT 09h
void schedule_timer_from_now();
uint64_t timer_period_ns();

// Keyboard.
bool kbd_buffer_put(uint16_t code);
bool kbd_buffer_get(uint16_t& code, bool remove);
void deliver_scan_codes();
bool scan_codes_waiting();                // keys the keyboard interrupt has still to take
void script_look();                       // a look at an empty keyboard
void press_scan_sequence(const uint8_t* scans, int n, uint8_t character);

// Video.
uint8_t* text_base();                     // current text memory (mono in mode 7)
int screen_columns();
int screen_rows();
uint8_t char_height();
void sync_cursor_registers();
void load_default_dac(uint8_t mode);
void tty_write(uint8_t ch, bool headless_copy_to = false);
uint8_t status_register_read();

// Speaker.
void speaker_update();

// DOS.
void dos_init_process(const char* tail);
// Opens a DOS name beneath its drive's folder (open(2) `flags`); 0 with `fd`
// open and `st` filled, or the DOS error code (2 not found, 3 path not
// found, 4 too many files, 5 access denied). Only files and folders open.
uint16_t open_dos_name(const char* name, int flags, int& fd, struct stat& st);
// Finds `component` in the open folder `dir` (which it closes) as DOS finds
// names, ignoring case; an exact match wins.
bool find_dos_entry(int dir, const std::string& component, std::string& found);
extern bool openat2_unavailable;  // set once the kernel is found without openat2
void run_exit_handlers();
void soundkit_init_process();  // the sound kit as a new program finds it: nothing loaded
[[noreturn]] void terminate_process(int code);
void write_host_stream(int fd, const char* data, size_t n);

// The run's date (RunConfig::date, as the machine was made).
DosDate machine_date();

// Key script directives that write files.
void write_snapshot(const std::string& path);
void write_text_dump(const std::string& path);

}  // namespace pc

namespace pc {
// Software interrupt services; each returns the flags.
uint16_t int10_video(Registers& r);
uint16_t int15_system(Registers& r);
uint16_t int16_keyboard(Registers& r);
uint16_t int1a_time(Registers& r);
uint16_t int21_dos(Registers& r);
}  // namespace pc

namespace pc {
void pit_write(uint16_t port, uint8_t value);
uint8_t pit_read(uint16_t port);
}  // namespace pc

namespace pc {
bool scan_for_char(uint8_t c, uint8_t& scan, bool& shift);
}  // namespace pc

namespace pc {
// Sets one DAC entry (6 bits a component) and logs it when the run keeps a DAC log.
void dac_set(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void dac_write(uint16_t port, uint8_t value);
uint8_t dac_read(uint16_t port);
}  // namespace pc

namespace pc {
void con_init();
}  // namespace pc

namespace pc {
void set_child_exit_code(uint8_t code);
}  // namespace pc

namespace pc {
extern std::string* captured_output;  // the test machine keeps what programs print
}  // namespace pc
