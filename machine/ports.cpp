// I/O ports: inb/outb through the port table that the register blocks
// fill, and the test hooks in front of it.
#include "machine/hooks.h"
#include "machine/display.h"
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

// ISA cards decode ten address bits; the machine has nothing above 3FFh.
constexpr int port_count = 0x400;

struct PortEntry {
    PortRead read;
    PortWrite write;
};

PortEntry port_table[port_count];
const SharedState* port_table_for = nullptr;  // the machine and adapter the table was built for
uint8_t port_table_kind = 0;

// The board's blocks, then the display adapter's.
void build_port_table() {
    for (PortEntry& e : port_table) e = PortEntry{nullptr, nullptr};
    register_pit_ports();
    register_speaker_gate_ports();
    register_keyboard_controller_ports();
    register_interrupt_controller_ports();
    adapter().register_ports();
    port_table_for = S;
    port_table_kind = S->display.kind;
}

const PortEntry& entry(uint16_t port) {
    static const PortEntry none{nullptr, nullptr};
    if (port_table_for != S || port_table_kind != S->display.kind) build_port_table();
    return port < port_count ? port_table[port] : none;
}

bool is_input_status(uint16_t port) { return port == 0x3DA || port == 0x3BA; }

}  // namespace

void register_ports(uint16_t first, uint16_t last, PortRead read, PortWrite write) {
    for (uint32_t p = first; p <= last && p < port_count; ++p) port_table[p] = PortEntry{read, write};
}

PortPair registered_port(uint16_t port) {
    if (port >= port_count) return {nullptr, nullptr};
    return {port_table[port].read, port_table[port].write};
}

std::function<void(uint16_t, uint8_t)> port_write_watch;
std::function<bool(uint16_t, uint8_t&)> port_read_answer;

uint8_t inb(uint16_t port) {
    service(Poll::port);
    if (port_read_answer) {
        uint8_t v;
        if (port_read_answer(port, v)) return v;
    }
    // Only back-to-back reads of the status register are a spin on it.
    if (!is_input_status(port)) S->retrace_spin_valid = 0;
    const PortEntry& e = entry(port);
    return e.read ? e.read(port) : 0xFF;
}

void outb(uint16_t port, uint8_t value) {
    service(Poll::port);
    P.acted = true;
    if (port_write_watch) port_write_watch(port, value);
    S->retrace_spin_valid = 0;
    const PortEntry& e = entry(port);
    if (e.write) e.write(port, value);
}

uint16_t inw(uint16_t port) { return uint16_t(inb(port) | inb(uint16_t(port + 1)) << 8); }

void outw(uint16_t port, uint16_t value) {
    outb(port, uint8_t(value));
    outb(uint16_t(port + 1), uint8_t(value >> 8));
}

}  // namespace pc
