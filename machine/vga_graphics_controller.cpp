// The VGA graphics controller (3CEh index, 3CFh data): set/reset, rotate,
// read map, write and read modes, bit mask.
#include "machine/indexed_registers.h"

namespace pc {

void register_graphics_controller_ports() { register_indexed_ports<&Vga::gc_index, &Vga::gc>(0x3CE); }

}  // namespace pc
