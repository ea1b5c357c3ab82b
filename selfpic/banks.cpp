// select_bank: maps a 64 KB bank of a super VGA mode at A000h, through the
// chip's own bank register or the VESA window function. The registers are
// written only when the bank changes.
#include "selfpic/adapters.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

uint8_t read_register(uint16_t index_port, uint8_t index) {
    pc::outb(index_port, index);
    return pc::inb(uint16_t(index_port + 1));
}

void write_register(uint16_t index_port, uint8_t index, uint8_t value) {
    pc::outb(index_port, index);
    pc::outb(uint16_t(index_port + 1), value);
}

// Repeats the low four bits in both halves, so bank 3 gives 33h; higher bank bits are dropped.
uint8_t both_nibbles(uint8_t bank) { return uint8_t((bank & 0x0F) << 4 | (bank & 0x0F)); }

void map_vesa_window(uint8_t bank) {
    pc::Registers r;
    r.ax = 0x4F05;
    r.bx = 0;
    // DX counts in the window's granularity, not in 64 KB banks: with a shift of 2, bank 3 becomes
    // 12.
    r.dx = uint16_t(bank << selfpic_state.adapter.window_shift);
    pc::Registers out;
    // A zero segment half means there is no direct entry point, so the call goes through INT 10h.
    if (selfpic_state.adapter.window_function >> 16) pc::far_call(selfpic_state.adapter.window_function, r, out);
    else pc::call_interrupt(0x10, r, out);
}

}  // namespace

void select_bank(uint16_t bank_number) {
    // An 8-bit value never equals no_bank (FFFFh), so the first call after a reset always reaches
    // the registers.
    const uint8_t bank = uint8_t(bank_number);
    if (bank == selfpic_state.adapter.current_bank) return;
    selfpic_state.adapter.current_bank = bank;
    switch (selfpic_state.adapter.adapter_code) {
    case adapter_paradise:
        pc::outw(0x3CE, 0x050F);
        // The low byte is the index and the high byte the data: bank 3 sends 3009h, which puts 30h
        // in register 9.
        pc::outw(0x3CE, uint16_t(bank << 12 | 0x09));
        break;
    case adapter_ati: {
        // An interrupt handler that moved the index between these accesses would send the data to
        // the wrong register.
        pc::disable_interrupts();
        const uint8_t old = read_register(selfpic_state.adapter.ati_port, 0xB2);
        // Only bits 1-4 carry the bank; the mask keeps the others as read.
        pc::outw(selfpic_state.adapter.ati_port, pc::word(uint8_t((old & 0xE1) | bank << 1), 0xB2));
        pc::enable_interrupts();
        break;
    }
    case adapter_trident:
        pc::disable_interrupts();
        write_register(0x3CE, 0x06, uint8_t(read_register(0x3CE, 0x06) | 0x04));
        // Read for its side effect, so the result is dropped: it switches the chip to the register
        // set that the next write needs.
        read_register(0x3C4, 0x0B);
        write_register(0x3C4, 0x0E, uint8_t(bank ^ 0x02));
        pc::enable_interrupts();
        break;
    case adapter_tseng:
        pc::outb(0x3BF, 0x03);
        pc::outb(0x3D8, 0xA0);
        pc::outb(0x3CD, both_nibbles(bank));
        break;
    case adapter_oak:
        write_register(0x3DE, 0x11, both_nibbles(bank));
        break;
    case adapter_vesa:
        map_vesa_window(bank);
        break;
    }
}

}  // namespace selfpic
