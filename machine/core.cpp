// Machine time, interrupt delivery and the memory map of one process.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/timebase.h"

namespace pc {

// Moves machine time on, delivers interrupts and turns real-mode addresses into host pointers. S
// points to the state shared with the host and other programs, while P and the memory arrays below
// belong to this process. service is the central step: it checks for a stop, then raises due timer
// interrupts and passes on scan codes, and wait_until repeats it until a given time.
SharedState* S = nullptr;
ProcessState P;

namespace {

alignas(16) uint8_t conventional_memory[0xA0000];
uint8_t video_bios[0x8000];  // C000h: the video BIOS ROM (no signatures of its own)
uint8_t rom_sink[0x10000];   // reads of other ROM and unmapped space

// Cleared on each request, so a value written through an earlier pointer does not show up in a
// later read.
uint8_t* empty_bus() {
    std::memset(rom_sink, 0, sizeof rom_sink);
    return rom_sink;
}

void check_stop() {
    if (S->stop_requested.load(std::memory_order_acquire)) terminate_process(S->stop_exit_code);
    if (S->timeout_ns && now_ns() >= S->timeout_ns) {
        // The exit code is written before the release store, so whoever sees the stop flag with an
        // acquire load also sees the code.
        S->stop_exit_code = 124;
        S->stop_requested.store(1, std::memory_order_release);
        terminate_process(124);
    }
}

}  // namespace

uint8_t* conventional() { return conventional_memory; }

// The video BIOS area as the adapter's ROM fills it, in every program afresh.
void clear_process_rom() {
    std::memset(video_bios, 0, sizeof video_bios);
    const Adapter& a = adapter();
    if (a.fill_rom) a.fill_rom(video_bios, sizeof video_bios);
    // This comes after the adapter's own fill, which would otherwise overwrite the VESA data.
    if (S->display.vesa) vesa_fill_rom(video_bios, sizeof video_bios);
}

uint64_t now_ns() { return machine_now(*S); }

uint64_t machine_time_ns() {
    const uint64_t t = now_ns();
    watch_until(t);  // changes all the time
    return t;
}

void service(Poll kind) {
    // A nested call returns at once. The flag is lowered around interrupt delivery so that a
    // handler may itself call service.
    if (P.in_service) return;
    P.in_service = true;
    // Virtual time moves when the program polls, so a loop waiting for a port or the clock to
    // change comes to an end.
    if (S->virtual_time && (kind == Poll::port || kind == Poll::keyboard || kind == Poll::clock))
        set_virtual_now(S->virtual_now_ns + (kind == Poll::port ? port_step_ns : poll_step_ns));
    if (kind == Poll::none) P.acted = true;
    check_stop();
    if (P.interrupts_on && P.interrupt_depth == 0) {
        // Timer: one interrupt per elapsed period. After a long absence (the
        // host slept, or a child ran in real time) skip ahead instead of
        // firing a burst.
        uint64_t t = now_ns();
        uint64_t period = timer_period_ns();
        // More than 200 periods behind, the due time jumps to the last period boundary, and the
        // loop then raises a single interrupt.
        if (t >= S->next_irq0_ns + 200 * period) S->next_irq0_ns = t - t % period;
        while (t >= S->next_irq0_ns) {
            // The due time moves on before the handler runs, so a poll inside it does not see the
            // same tick as due again.
            S->next_irq0_ns += period;
            P.in_service = false;
            raise_interrupt(0x08);
            P.in_service = true;
            // The handler may have reprogrammed the timer.
            period = timer_period_ns();
        }
        P.in_service = false;
        deliver_scan_codes();
        P.in_service = true;
    }
    P.in_service = false;
}

void wait_until(uint64_t t) {
    for (;;) {
        service();
        uint64_t n = now_ns();
        if (n >= t) return;
        uint64_t step_to = t;
        // Stops at the next timer tick on the way, so that its handler runs on time instead of
        // after the whole wait.
        if (P.interrupts_on && S->next_irq0_ns > n && S->next_irq0_ns < step_to) step_to = S->next_irq0_ns;
        if (S->virtual_time) set_virtual_now(step_to);
        else sleep_until(step_to);
    }
}

// ---------------------------------------------------------------- memory map
uint8_t* far_pointer(uint16_t segment, uint16_t offset) {
    // Different pairs can name one byte: 0040:0017 and 0000:0417 both give 417h, which lies in the
    // shared data area. The pointer is good only within its region, since neighbouring regions are
    // separate arrays.
    uint32_t linear = uint32_t(segment) * 16 + offset;
    if (linear >= 0x400 && linear < 0x500) return S->bda + (linear - 0x400);
    if (linear < 0xA0000) return conventional_memory + linear;
    if (linear < 0xB0000) {
        if (S->display.banked) return S->svga + S->display.window_base % svga_size + (linear - 0xA0000);
        if (!adapter().memory_at_a000) return empty_bus();
        return S->vram + (linear - 0xA0000);
    }
    if (linear < 0xB8000) return S->mono_text + (linear - 0xB0000);
    if (linear < 0xC0000) return S->colour_text + (linear - 0xB8000);
    if (linear < 0xC8000) return video_bios + (linear - 0xC0000);
    return empty_bus();
}

namespace {
// Must agree with the map in far_pointer. Here absent memory reads as FFh and swallows writes,
// whereas far_pointer hands out a zeroed buffer.
bool bus_has_memory(uint16_t segment, uint16_t offset) {
    const uint32_t linear = uint32_t(segment) * 16 + offset;
    if (linear >= 0xA0000 && linear < 0xB0000) return S->display.banked || adapter().memory_at_a000;
    return linear < 0xC8000;
}
}  // namespace

uint8_t bus_read(uint16_t segment, uint16_t offset) {
    service(Poll::look);
    return bus_has_memory(segment, offset) ? *far_pointer(segment, offset) : 0xFF;
}

void bus_write(uint16_t segment, uint16_t offset, uint8_t value) {
    service();
    if (bus_has_memory(segment, offset)) *far_pointer(segment, offset) = value;
}

uint8_t* text_memory() { return S->colour_text; }
uint8_t* mono_text_memory() { return S->mono_text; }
// Goes through far_pointer so that the banked window or a missing A000h memory is respected.
uint8_t* video_memory() { return far_pointer(0xA000, 0); }
uint8_t* bios_data() { return S->bda; }

}  // namespace pc
