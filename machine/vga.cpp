// The VGA: its register blocks on their ports.
#include "machine/port_table.h"

namespace pc {

void register_vga_ports() {
    register_dac_ports();
    register_sequencer_ports();
    register_graphics_controller_ports();
    register_crtc_ports();
    register_attribute_controller_ports();
    register_misc_output_ports();
    register_input_status_ports();
}

}  // namespace pc
