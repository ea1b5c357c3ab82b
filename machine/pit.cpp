// The programmable interval timer: channel 0 drives IRQ 0, channel 2 the
// speaker. Ports 40h-43h.
#include <time.h>

#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

// Counts per second; timer periods, counter values and speaker pitch are all derived from it.
constexpr double pit_hz = 1193182.0;

// A reload of 0 stands for the full 65536, which does not fit the 16-bit field, and it keeps the
// divisions by this result away from zero.
uint32_t divisor(const PitChannel& c) { return c.reload ? c.reload : 65536u; }

// No counter is stored: the value is worked out from the time since ch0_epoch_ns. With a divisor
// of 1000 and 2500 counts elapsed it gives 1000 - 500 = 500. At a divisor of 65536 a fresh period
// gives 65536, which the cast wraps to 0.
uint16_t current_count(int n) {
    const PitChannel& c = S->pit.ch[n];
    uint64_t elapsed = now_ns() - S->pit.ch0_epoch_ns;
    uint64_t counts = uint64_t(double(elapsed) * pit_hz / 1e9);
    uint32_t d = divisor(c);
    return uint16_t(d - counts % d);
}

}  // namespace

// A reload of 0 gives 65536 * 1e9 / 1193182, about 54.9 ms between ticks.
uint64_t timer_period_ns() { return uint64_t(double(divisor(S->pit.ch[0])) * 1e9 / pit_hz); }

// Moves the epoch and the next IRQ 0 together, so the count starts from the full divisor just as
// the new period does.
void schedule_timer_from_now() {
    S->pit.ch0_epoch_ns = now_ns();
    S->next_irq0_ns = S->pit.ch0_epoch_ns + timer_period_ns();
}

void pit_write(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        int n = value >> 6;
        if (n == 3) return;  // read-back command: not needed
        PitChannel& c = S->pit.ch[n];
        int access = (value >> 4) & 3;
        // Access 0 is the latch command: it freezes the count for reading and leaves access, mode
        // and reload as they were.
        if (access == 0) {
            c.latched = 1;
            c.latch_value = current_count(n);
            c.read_high_next = 0;
            return;
        }
        c.access = uint8_t(access);
        c.mode = (value >> 1) & 7;
        // A new mode drops a half-finished byte pair, so the next write or read starts with the
        // low byte.
        c.write_high_next = 0;
        c.read_high_next = 0;
        return;
    }
    int n = port - 0x40;
    PitChannel& c = S->pit.ch[n];
    bool complete = true;
    if (c.access == 1) {
        c.reload = value;
    } else if (c.access == 2) {
        c.reload = uint16_t(value << 8);
    } else if (!c.write_high_next) {
        // The low byte waits here and reload keeps its old value, so nobody computes a period from
        // half a divisor.
        c.write_low_pending = value;
        c.write_high_next = 1;
        complete = false;
    } else {
        c.reload = uint16_t(value << 8 | c.write_low_pending);
        c.write_high_next = 0;
    }
    if (!complete) return;
    if (n == 0) schedule_timer_from_now();
    if (n == 2) speaker_update();
}

uint8_t pit_read(uint16_t port) {
    int n = port - 0x40;
    if (n < 0 || n > 2) return 0xFF;
    PitChannel& c = S->pit.ch[n];
    // A latched value stays until the read completes, so in low/high access both bytes come from
    // one count.
    uint16_t v = c.latched ? c.latch_value : current_count(n);
    watch_until(now_ns() + 1'000);  // the counter moves on every 838 ns
    uint8_t result;
    if (c.access == 1) {
        result = uint8_t(v);
        c.latched = 0;
    } else if (c.access == 2) {
        result = uint8_t(v >> 8);
        c.latched = 0;
    } else if (!c.read_high_next) {
        result = uint8_t(v);
        c.read_high_next = 1;
    } else {
        result = uint8_t(v >> 8);
        c.read_high_next = 0;
        c.latched = 0;
    }
    return result;
}

void speaker_update() {
    bool on = (S->port61 & 3) == 3;
    // Rounded to the nearest hertz: a divisor of 1193 gives 1000.15, so 1000. 0 means silence.
    uint32_t hz = on ? uint32_t(pit_hz / divisor(S->pit.ch[2]) + 0.5) : 0;
    if (hz == S->speaker_hz_now.load(std::memory_order_relaxed)) return;
    S->speaker_hz_now.store(hz, std::memory_order_release);
    if (!S->record_audio) return;
    AudioEvent e{now_ns(), hz, audio_speaker};
    // The host drains the ring as the run goes; wait for room rather than
    // lose an event.
    for (int tries = 0; !S->audio_events.push(e) && tries < 5000; ++tries) {
        // One millisecond a try, so after 5000 tries, some five seconds, the event is given up.
        struct timespec ts{0, 1'000'000};
        nanosleep(&ts, nullptr);
    }
}

// Channels 0-2 read and write; 43h is the mode register, write only.
void register_pit_ports() {
    register_ports(0x40, 0x42, pit_read, pit_write);
    register_ports(0x43, 0x43, nullptr, pit_write);
}

}  // namespace pc
