// Time of day and waits: the BIOS tick count (which only the BIOS's timer
// handler moves on, so a program that takes the timer over slows the DOS
// clock), INT 1Ah, INT 15h function 86h and DOS's time.
#include <cstring>

#include "machine/internal.h"

namespace pc {

namespace {

uint8_t bcd(int v) { return uint8_t((v / 10) << 4 | (v % 10)); }

}  // namespace

DosDate machine_date() { return DosDate{shared_state->date_year, shared_state->date_month, shared_state->date_day}; }

uint32_t bios_ticks() {
    service(Poll::clock);
    uint32_t t;
    std::memcpy(&t, shared_state->bda + bda::timer_ticks, 4);
    return t;
}

void bios_set_ticks(uint32_t ticks) {
    std::memcpy(shared_state->bda + bda::timer_ticks, &ticks, 4);
    shared_state->bda[bda::timer_midnight] = 0;
}

void bios_wait_us(uint32_t microseconds) {
    service();
    wait_until(now_ns() + uint64_t(microseconds) * 1000);
}

DosTime dos_get_time() {
    uint32_t ticks = bios_ticks();
    // ticks * 65536 / 1193182 seconds, kept in hundredths.
    uint64_t hundredths = uint64_t(ticks) * 65536 * 100 / 1193182;
    DosTime t;
    t.hundredths = uint8_t(hundredths % 100);
    uint64_t seconds = hundredths / 100;
    t.second = uint8_t(seconds % 60);
    t.minute = uint8_t(seconds / 60 % 60);
    t.hour = uint8_t(seconds / 3600 % 24);
    return t;
}

uint16_t int1a_time(Registers& r) {
    switch (high(r.ax)) {
    case 0x00: {
        uint32_t t = bios_ticks();
        r.cx = uint16_t(t >> 16);
        r.dx = uint16_t(t);
        r.ax = word(high(r.ax), shared_state->bda[bda::timer_midnight]);
        shared_state->bda[bda::timer_midnight] = 0;
        return flag_interrupt;
    }
    case 0x01:
        bios_set_ticks(uint32_t(r.cx) << 16 | r.dx);
        return flag_interrupt;
    case 0x02: {
        DosTime t = dos_get_time();
        r.cx = word(bcd(t.hour), bcd(t.minute));
        r.dx = word(bcd(t.second), 0);
        return flag_interrupt;
    }
    case 0x04: {
        const DosDate date = machine_date();
        r.cx = word(bcd(date.year / 100), bcd(date.year % 100));
        r.dx = word(bcd(date.month), bcd(date.day));
        return flag_interrupt;
    }
    default:
        return flag_interrupt | flag_carry;
    }
}

uint16_t int15_system(Registers& r) {
    if (high(r.ax) == 0x86) {
        bios_wait_us(uint32_t(r.cx) << 16 | r.dx);
        return flag_interrupt;
    }
    r.ax = word(0x86, low(r.ax));
    return flag_interrupt | flag_carry;
}

}  // namespace pc
