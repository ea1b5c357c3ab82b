// The VGA sequencer (3C4h index, 3C5h data): map mask, memory mode and
// clocking of the planes.
#include "machine/indexed_registers.h"

namespace pc {

void register_sequencer_ports() { register_indexed_ports<&Vga::seq_index, &Vga::seq>(0x3C4); }

}  // namespace pc
