// The I/O port table: each register block of the machine registers the
// ports it decodes, with a read and a write function. inb/outb look the
// port up here; a port that no block decodes reads FFh (nothing drives the
// bus) and ignores writes. An adapter or a card is one file with one
// registration function, called from build_port_table.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

namespace pc {

using PortRead = uint8_t (*)(uint16_t port);
using PortWrite = void (*)(uint16_t port, uint8_t value);

// Ports from `first` to `last` go to `read` and `write` (either may be
// null: the port then reads FFh or ignores writes). A later registration
// of a port replaces an earlier one.
void register_ports(uint16_t first, uint16_t last, PortRead read, PortWrite write);

// The machine's blocks, each in its own file.
void register_pit_ports();                  // 40h-43h
void register_speaker_gate_ports();         // 61h
void register_keyboard_controller_ports();  // 60h, 64h
void register_interrupt_controller_ports(); // 20h/21h, A0h/A1h
void register_vga_ports();                  // the VGA's blocks

// The VGA's register blocks.
void register_dac_ports();                  // 3C6h-3C9h
void register_sequencer_ports();            // 3C4h/3C5h
void register_graphics_controller_ports();  // 3CEh/3CFh
void register_crtc_ports();                 // 3B4h/3B5h, 3D4h/3D5h
void register_attribute_controller_ports(); // 3C0h/3C1h
void register_misc_output_ports();          // 3C2h write, 3CCh read
void register_input_status_ports();         // 3BAh, 3DAh

}  // namespace pc
