// The interrupt vector table of a process and the dispatch of hardware and
// software interrupts to the BIOS's handlers or the program's own.
#include <cstring>

#include "machine/hooks.h"
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

constexpr uint16_t bios_segment = 0xF000;
// A program handler's address encodes its slot: offset = slot * 16, so slot 2 is E000:0020.
// dispatch divides by 16 to get the slot back.
constexpr uint16_t program_segment = 0xE000;  // where handler_address puts program handlers
constexpr uint16_t iret_offset = 0xFF53;
constexpr uint16_t timer_offset = 0xFEA5;
constexpr uint16_t keyboard_offset = 0xE987;
constexpr uint16_t video_offset = 0xF065;
constexpr uint16_t system_offset = 0xF859;
constexpr uint16_t kbd_service_offset = 0xE82E;
constexpr uint16_t time_offset = 0xFE6E;
constexpr uint16_t dos_offset = 0xD021;

constexpr int max_handlers = 64;
InterruptHandler handlers[max_handlers];
int handler_count = 0;

// Segment in the high half, offset in the low: F000 and FEA5 give F000FEA5. On a little-endian
// host this is also how a vector lies in the table in memory.
uint32_t far(uint16_t seg, uint16_t off) { return uint32_t(seg) << 16 | off; }

uint32_t* ivt() { return reinterpret_cast<uint32_t*>(conventional()); }

uint32_t default_vector(uint8_t n) {
    switch (n) {
    case 0x08: return far(bios_segment, timer_offset);
    case 0x09: return far(bios_segment, keyboard_offset);
    case 0x10: return far(bios_segment, video_offset);
    case 0x15: return far(bios_segment, system_offset);
    case 0x16: return far(bios_segment, kbd_service_offset);
    case 0x1A: return far(bios_segment, time_offset);
    case 0x21: return far(bios_segment, dos_offset);
    default: return far(bios_segment, iret_offset);
    }
}

// Runs the code at a far address as an interrupt handler with no
// register interface (hardware interrupts and chaining).
void dispatch(uint32_t address) {
    uint16_t seg = uint16_t(address >> 16), off = uint16_t(address);
    // The caller's flag is put back on return, so a handler that turns interrupts on does so only
    // for its own run. The depth lets other code see that a handler is active, even when handlers
    // nest.
    bool was_on = P.interrupts_on;
    P.interrupts_on = false;  // an interrupt enters with IF clear
    ++P.interrupt_depth;
    // An address that is no filled slot falls through and does nothing. In the BIOS segment only
    // the timer and keyboard offsets do work here; the rest act as a bare IRET, the register
    // services included, since those need call_interrupt.
    if (seg == program_segment && off % 16 == 0 && off / 16 < handler_count) {
        handlers[off / 16]();
    } else if (seg == bios_segment) {
        if (off == timer_offset) bios_timer_tick();
        else if (off == keyboard_offset) bios_keyboard_irq();
    }
    --P.interrupt_depth;
    P.interrupts_on = was_on;
}

}  // namespace

void init_vectors() {
    for (int n = 0; n < 256; ++n) ivt()[n] = default_vector(uint8_t(n));
    // Slots are handed out from 0 again, so handler addresses obtained earlier no longer hold.
    handler_count = 0;
}

bool vector_is_default(uint8_t number) { return ivt()[number] == default_vector(number); }

// The same handler gets the same address each time and uses one slot. With all 64 slots taken, the
// result is the IRET address, and a vector set to it does nothing.
uint32_t handler_address(InterruptHandler handler) {
    for (int i = 0; i < handler_count; ++i)
        if (handlers[i] == handler) return far(program_segment, uint16_t(i * 16));
    if (handler_count == max_handlers) return far(bios_segment, iret_offset);
    handlers[handler_count] = handler;
    return far(program_segment, uint16_t(handler_count++ * 16));
}

uint32_t get_vector(uint8_t number) {
    service();
    return ivt()[number];
}

void set_vector(uint8_t number, uint32_t address) {
    service();
    ivt()[number] = address;
}

void raise_interrupt(uint8_t number) { dispatch(ivt()[number]); }

void chain_interrupt(uint32_t address) { dispatch(address); }

namespace {
Registers far_call_regs;
}  // namespace

uint16_t far_call(uint32_t address, const Registers& in, Registers& out) {
    service();
    Registers r = in;
    // The VESA service works on the registers directly. Any other target goes through dispatch,
    // which carries none, so they are left in far_call_regs for the handler to read through
    // far_call_registers.
    if (!vesa_far_call(address, r)) {
        far_call_regs = in;
        dispatch(address);
        r = far_call_regs;
    }
    out = r;
    return flag_interrupt;
}

const Registers& far_call_registers() { return far_call_regs; }

void disable_interrupts() { P.interrupts_on = false; }

void enable_interrupts() {
    // Set before the call to service, so that interrupts already due can be delivered at once.
    P.interrupts_on = true;
    service(Poll::look);
}

bool interrupts_enabled() { return P.interrupts_on; }

void bios_timer_tick() {
    uint32_t ticks;
    std::memcpy(&ticks, S->bda + 0x6C, 4);
    // A day's worth of ticks: 0x1800AF goes to 0 and sets the midnight flag. The count is stored
    // before 1Ch is raised, so a program's hook there sees the new value.
    if (++ticks >= 0x1800B0) {
        ticks = 0;
        S->bda[0x70] = 1;
    }
    std::memcpy(S->bda + 0x6C, &ticks, 4);
    raise_interrupt(0x1C);
}

std::function<bool(uint8_t, Registers&, uint16_t&)> interrupt_answer;

uint16_t call_interrupt(uint8_t number, const Registers& in, Registers& out) {
    // The keyboard and clock services are looks; their own functions say so.
    service(number == 0x16 || number == 0x1A ? Poll::look : Poll::none);
    out = in;
    if (interrupt_answer) {
        uint16_t flags = flag_interrupt;
        if (interrupt_answer(number, out, flags)) return flags;
    }
    uint32_t v = ivt()[number];
    // Only a vector into the program segment replaces a built-in service. The handler gets no
    // registers, so `out` comes back as it stood before the dispatch.
    if (uint16_t(v >> 16) == program_segment) {
        dispatch(v);
        return flag_interrupt;
    }
    switch (number) {
    case 0x10: return int10_video(out);
    case 0x15: return int15_system(out);
    case 0x16: return int16_keyboard(out);
    case 0x1A: return int1a_time(out);
    case 0x21: return int21_dos(out);
    case 0x33: out.ax = 0; return flag_interrupt;  // no mouse driver
    default: dispatch(v); return flag_interrupt;
    }
}

namespace {
// The interrupt controllers: every line unmasked (21h, A1h read 0); an end of
// interrupt written to 20h or A0h needs nothing, delivery being synchronous.
uint8_t interrupt_mask_read(uint16_t) { return 0x00; }
void interrupt_controller_write(uint16_t, uint8_t) {}
}  // namespace

void register_interrupt_controller_ports() {
    register_ports(0x20, 0x20, nullptr, interrupt_controller_write);
    register_ports(0x21, 0x21, interrupt_mask_read, nullptr);
    register_ports(0xA0, 0xA0, nullptr, interrupt_controller_write);
    register_ports(0xA1, 0xA1, interrupt_mask_read, nullptr);
}

}  // namespace pc
