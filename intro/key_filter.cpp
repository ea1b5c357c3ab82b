// The keyboard filter: while the intro runs, only Esc and the keypad's
// minus and plus reach the BIOS (and so end the intro); every other byte
// from the keyboard, releases and prefixes too, is acknowledged and dropped.
#include <cstring>

#include "intro/intro_flow.h"
#include "intro/intro_state.h"
#include "machine/dos_calls.h"
#include "machine/pc.h"

namespace intro {

namespace {

constexpr uint16_t keyboard_data = 0x60, keyboard_control = 0x61, interrupt_controller = 0x20;
constexpr uint8_t end_of_interrupt = 0x20;
constexpr uint8_t scan_esc = 0x01, scan_keypad_minus = 0x4A, scan_keypad_plus = 0x4E;
constexpr uint8_t keyboard_interrupt = 0x09;

}  // namespace

void key_filter() {
    const uint8_t code = pc::inb(keyboard_data);
    if (code == scan_esc || code == scan_keypad_minus || code == scan_keypad_plus) {
        pc::chain_interrupt(intro_state.kept_vector);
        return;
    }
    const uint8_t control = pc::inb(keyboard_control);
    pc::outb(keyboard_control, uint8_t(control | 0x80));
    pc::outb(keyboard_control, control);
    pc::outb(interrupt_controller, end_of_interrupt);
}

void install_key_filter() {
    pc::disable_interrupts();
    intro_state.kept_vector = pc::calls::read_vector(keyboard_interrupt);
    pc::calls::write_vector(keyboard_interrupt, pc::handler_address(key_filter));
    pc::enable_interrupts();
}

void remove_key_filter() {
    pc::disable_interrupts();
    pc::calls::write_vector(keyboard_interrupt, intro_state.kept_vector);
    pc::enable_interrupts();
}

}  // namespace intro
