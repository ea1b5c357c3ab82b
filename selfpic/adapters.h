// The display adapters: which one the machine has, which super VGA chip or
// VESA BIOS it offers, the mode set for each with its line table and
// palette, the 64 KB bank switch of the super VGA modes, and the way back
// to text mode.
#pragma once

#include <cstdint>

#include "machine/pc.h"

namespace selfpic {

// Adapter codes; the super VGA ones are also the BIOS (or VESA) mode
// numbers of their 640 x 480 x 256 mode.
enum AdapterCode : uint16_t {
    adapter_none = 0xFFFF, adapter_cga = 0x01, adapter_ega = 0x03, adapter_hercules = 0x07, adapter_vga = 0x09,
    // The super VGAs (is_super_vga).
    adapter_tseng = 0x2E, adapter_oak = 0x53, adapter_trident = 0x5D, adapter_paradise = 0x5F, adapter_ati = 0x62,
    adapter_vesa = 0x101,
};

constexpr uint16_t no_bank = 0xFFFF;

inline bool is_super_vga(uint16_t code) {
    return code == adapter_tseng || code == adapter_oak || code == adapter_trident || code == adapter_paradise ||
           code == adapter_ati || code == adapter_vesa;
}

// The adapter layer's state. The BIOS fills its buffers through ES:DI, so
// they live in a block of conventional memory taken once (work_segment).
struct AdapterState {
    uint16_t current_bank = no_bank;
    uint16_t adapter_code = adapter_none;  // the mode set last, for select_bank and restore_text_mode
    uint16_t ati_port = 0;
    uint16_t window_shift = 0;
    uint32_t window_function = 0;  // the VESA mode's WinFuncPtr
    uint16_t work_segment = 0;     // 0 until set_up_work_areas
};

// Offsets of the BIOS buffers in the work segment.
constexpr uint16_t vga_state_buffer = 0x000;   // 64 bytes, function 1Bh
constexpr uint16_t controller_info = 0x040;    // 256 bytes, VBE 4F00h
constexpr uint16_t mode_info = 0x140;          // 256 bytes, VBE 4F01h
constexpr uint16_t work_area_paragraphs = 0x24;

void set_up_work_areas();
uint16_t detect_adapter();
uint16_t detect_svga();
// VBE function 4F00h into the work segment's controller_info; false without a VBE BIOS.
bool read_vesa_controller_info();
// False ("refused") when the adapter cannot show `planes`, for VESA without
// a VBE BIOS and for an unknown code; then no mode has been set.
bool set_display_mode(uint16_t adapter_code, uint16_t planes, bool fade);
void select_bank(uint16_t bank);
void restore_text_mode();

}  // namespace selfpic
