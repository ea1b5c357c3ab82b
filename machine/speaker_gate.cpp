// Port 61h: bits 0 and 1 gate PIT channel 2 onto the speaker; bit 4 reads
// the refresh toggle, which flips every 15 microseconds.
#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

uint8_t speaker_gate_read(uint16_t) { return uint8_t(S->port61 | ((now_ns() / 15'085) & 1 ? 0x10 : 0)); }

void speaker_gate_write(uint16_t, uint8_t value) {
    S->port61 = value & 0x0F;
    speaker_update();
}

}  // namespace

void register_speaker_gate_ports() { register_ports(0x61, 0x61, speaker_gate_read, speaker_gate_write); }

}  // namespace pc
