// timed_wait: n seconds counted in timer ticks by tick_hook on the BIOS's
// timer-tick user interrupt 1Ch. The hook is the only writer of the
// countdown while it is installed; the main flow only reads it.
#include "machine/dos_calls.h"
#include "machine/pc.h"
#include "selfpic/flow.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

constexpr uint8_t tick_interrupt = 0x1C;
constexpr uint16_t ticks_per_second = 18;  // whole ticks: the BIOS timer ticks 18.2 times a second

uint32_t get_tick_vector() { return pc::calls::read_vector(tick_interrupt); }
void set_tick_vector(uint32_t address) { pc::calls::write_vector(tick_interrupt, address); }

}  // namespace

void tick_hook() {
    pc::enable_interrupts();
    if (selfpic_state.run.tick_countdown == 0) return;
    if (selfpic_state.run.key_ends_wait) {
        uint16_t key;
        if (pc::calls::peek_key(key)) {
            selfpic_state.run.tick_countdown = 1;
            selfpic_state.run.exit_code = pc::low(key);
        }
    }
    --selfpic_state.run.tick_countdown;
}

void timed_wait() {
    pc::disable_interrupts();
    selfpic_state.run.saved_tick_vector = get_tick_vector();
    pc::enable_interrupts();
    pc::disable_interrupts();
    set_tick_vector(pc::handler_address(tick_hook));
    pc::enable_interrupts();
    selfpic_state.run.tick_countdown = uint16_t(selfpic_state.run.wait_seconds * ticks_per_second);
    // The processor's spin on the countdown; a millisecond at a time is
    // given to the machine so the timer can tick.
    while (selfpic_state.run.tick_countdown != 0) pc::bios_wait_us(1000);
    pc::disable_interrupts();
    set_tick_vector(selfpic_state.run.saved_tick_vector);
    pc::enable_interrupts();
}

}  // namespace selfpic
