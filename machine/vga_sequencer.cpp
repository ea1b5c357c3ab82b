// The VGA sequencer (3C4h index, 3C5h data): map mask, memory mode and
// clocking of the planes.
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

void sequencer_write(uint16_t port, uint8_t value) {
    Vga& v = S->vga;
    if (port == 0x3C4) v.seq_index = value & 7;
    else v.seq[v.seq_index & 7] = value;
}

uint8_t sequencer_read(uint16_t port) {
    const Vga& v = S->vga;
    return port == 0x3C4 ? v.seq_index : v.seq[v.seq_index & 7];
}

}  // namespace

void register_sequencer_ports() { register_ports(0x3C4, 0x3C5, sequencer_read, sequencer_write); }

}  // namespace pc
