// INT 08h taken over and given back, and the tick handler.
#include "fliplay/timer.h"

#include "fliplay/player_state.h"
#include "machine/dos_calls.h"
#include "machine/pc.h"

namespace fli {

namespace {
constexpr uint8_t timer_interrupt = 0x08;
constexpr uint16_t pit_channel0 = 0x40;
constexpr uint16_t pic_command = 0x20;
constexpr uint8_t end_of_interrupt = 0x20;
constexpr uint8_t fast_divisor_byte = 0x42;   // 4242h: 1193182 / 16962 = 70.3 Hz
constexpr uint8_t normal_divisor_byte = 0xFF;  // FFFFh
constexpr int16_t fast_chain_reload = 3;      // the system sees every fourth tick

// Counts each tick and passes on every fourth: from a reload of 3 the countdown goes 2, 1, 0, and
// the tick that makes it -1 reloads it and calls the previous handler.
void timer_handler() {
    player_state.tick_count = player_state.tick_count + 1;
    player_state.chain_countdown = int16_t(player_state.chain_countdown - 1);
    if (player_state.chain_countdown < 0) {
        player_state.chain_countdown = player_state.chain_reload;
        pc::chain_interrupt(player_state.previous_vector);  // acknowledges and keeps the system time
    } else {
        // Without this the interrupt controller would hold back all further timer interrupts.
        pc::outb(pic_command, end_of_interrupt);
    }
}
}  // namespace

void take_over_timer() {
    pc::disable_interrupts();
    // Saved before the new handler goes in, because that handler may chain to it on its first
    // tick.
    player_state.previous_vector = pc::calls::read_vector(timer_interrupt);
    pc::calls::write_vector(timer_interrupt, pc::handler_address(timer_handler));
    pc::enable_interrupts();
    pc::disable_interrupts();
    // The channel takes its divisor as two bytes, low then high, so nothing may come between the
    // writes.
    pc::outb(pit_channel0, fast_divisor_byte);
    pc::outb(pit_channel0, fast_divisor_byte);
    pc::enable_interrupts();
    player_state.chain_reload = fast_chain_reload;
}

void give_back_timer() {
    pc::disable_interrupts();
    pc::calls::write_vector(timer_interrupt, player_state.previous_vector);
    pc::outb(pit_channel0, normal_divisor_byte);
    pc::outb(pit_channel0, normal_divisor_byte);
    pc::enable_interrupts();
}

// Interrupts are off during the read so that no tick can change the counter halfway through. They
// are on afterwards, whatever they were before.
uint32_t read_tick_count() {
    pc::disable_interrupts();
    uint32_t now = player_state.tick_count;
    pc::enable_interrupts();
    return now;
}

}  // namespace fli
