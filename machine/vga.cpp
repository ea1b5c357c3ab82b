// The VGA: its register blocks on their ports; its BIOS knows every
// standard mode and its monitor view is machine/render.cpp's.
#include "machine/display.h"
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

const Adapter vga_adapter = {"vga", true, true, false, 0, register_vga_ports, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace pc
