// INT 08h taken over and given back, and the tick handler.
#include "fliplay/timer.h"

#include "fliplay/player_state.h"
#include "machine/pc.h"

namespace fli {

namespace {
constexpr uint16_t timer_vector_at = 0x08 * 4;  // in the interrupt vector table at 0000:0000
constexpr uint16_t pit_channel0 = 0x40;
constexpr uint16_t pic_command = 0x20;
constexpr uint8_t end_of_interrupt = 0x20;
constexpr uint8_t fast_divisor_byte = 0x42;   // 4242h: 1193182 / 16962 = 70.3 Hz
constexpr uint8_t normal_divisor_byte = 0xFF;  // FFFFh
constexpr int16_t fast_chain_reload = 3;      // the system sees every fourth tick

uint32_t read_vector() {
    const uint8_t* v = pc::far_pointer(0, timer_vector_at);
    return uint32_t(v[0] | v[1] << 8) | uint32_t(v[2] | v[3] << 8) << 16;
}

void write_vector(uint32_t address) {
    uint8_t* v = pc::far_pointer(0, timer_vector_at);
    v[0] = uint8_t(address);
    v[1] = uint8_t(address >> 8);
    v[2] = uint8_t(address >> 16);
    v[3] = uint8_t(address >> 24);
}

void timer_handler() {
    player_state.tick_count = player_state.tick_count + 1;
    player_state.chain_countdown = int16_t(player_state.chain_countdown - 1);
    if (player_state.chain_countdown < 0) {
        player_state.chain_countdown = player_state.chain_reload;
        pc::chain_interrupt(player_state.previous_vector);  // acknowledges and keeps the system time
    } else {
        pc::outb(pic_command, end_of_interrupt);
    }
}
}  // namespace

void take_over_timer() {
    pc::disable_interrupts();
    player_state.previous_vector = read_vector();
    write_vector(pc::handler_address(timer_handler));
    pc::enable_interrupts();
    pc::disable_interrupts();
    pc::outb(pit_channel0, fast_divisor_byte);
    pc::outb(pit_channel0, fast_divisor_byte);
    pc::enable_interrupts();
    player_state.chain_reload = fast_chain_reload;
}

void give_back_timer() {
    pc::disable_interrupts();
    write_vector(player_state.previous_vector);
    pc::outb(pit_channel0, normal_divisor_byte);
    pc::outb(pit_channel0, normal_divisor_byte);
    pc::enable_interrupts();
}

uint32_t read_tick_count() {
    pc::disable_interrupts();
    uint32_t now = player_state.tick_count;
    pc::enable_interrupts();
    return now;
}

}  // namespace fli
