// The display adapters the machine can have (pcrun --display KIND). Each
// adapter is one file that says which ports it decodes, which BIOS modes it
// knows, what its video BIOS ROM holds, where its bank window points and
// what its monitor shows; the VGA's register blocks serve the VGA-class
// ones, and a super VGA chip sits in front of them with its own registers.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>

#include "machine/monitor.h"
#include "machine/pc.h"
#include "machine/render.h"
#include "machine/state.h"

namespace pc {

enum DisplayKind : uint8_t {
    display_vga = 0, display_ega, display_cga, display_hercules, display_mda,
    display_paradise, display_ati, display_trident, display_trident8800, display_tseng, display_et3000, display_oak,
    display_kind_count,
};

struct Adapter {
    const char* name;          // as pcrun takes it
    bool vga_class;            // the VGA's registers and BIOS (1Ah, 1Bh, the DAC)
    bool memory_at_a000;       // EGA and VGA class
    bool monochrome;           // starts in mode 07h, its text at B000h
    int text_lines;            // scan lines of its text modes; 0: as 1200h-1202h chose
    void (*register_ports)();
    // Which of the standard BIOS modes (00h-13h) its BIOS has; null: all.
    bool (*knows)(uint8_t mode);
    uint8_t banked_mode;       // BIOS mode of its 640 x 480 x 256 banked mode, 0: none
    void (*fill_rom)(uint8_t* rom, uint32_t size);  // the video BIOS at C000h; null: nothing there
    void (*mode_set)(uint8_t mode);  // after every BIOS mode set: its own registers as its BIOS leaves them
    // Its monitor's view of the state; null, or false for a mode it leaves to the VGA's view.
    bool (*view)(const SharedState& s, uint64_t time_ns, Frame& frame);
    // What that view reads, where it is not the VGA's (null: as on the VGA).
    bool (*memory)(const SharedState& s, PictureMemory& memory);
    // The 16 colours of its text attributes (null: the VGA's palette and DAC).
    void (*text_colours)(const SharedState& s, Rgb colour[16]);
};

// One per kind, in DisplayKind order; each defined in its adapter's file.
extern const Adapter vga_adapter, ega_adapter, cga_adapter, hercules_adapter, mda_adapter, paradise_adapter,
    ati_adapter, trident_adapter, trident8800_adapter, tseng_adapter, et3000_adapter, oak_adapter;
extern const Adapter* const adapter_table[display_kind_count];

// The adapter of the running machine, or of a state the host reads.
const Adapter& adapter();
const Adapter& adapter_of(const SharedState& s);

// Reads KIND or CHIP+vesa into `display` (kind and vesa); false with a
// reason in `error` for a name the machine does not know.
bool parse_display(const std::string& text, Display& display, std::string& error);
// "4" to "64" (a power of two), "BYTES" 640 to 4096, "100,101,103".
bool parse_vbe_granularity(const std::string& text, int& kb, std::string& error);
bool parse_vbe_pitch(const std::string& text, int& bytes, std::string& error);
bool parse_vbe_modes(const std::string& text, Display& display, std::string& error);
// The display of a run that says nothing: a VGA, its VBE settings at their defaults.
Display default_display();
std::string display_names();

// Super VGA helpers the chips share (machine/svga.cpp).
void svga_set_banked_mode(uint8_t bios_mode, uint16_t width, uint16_t height, uint16_t pitch, bool keep);
void svga_set_window(uint32_t offset);  // the A000h window's start in super VGA memory
bool svga_view(const SharedState& s, uint64_t time_ns, Frame& frame);

// The VESA BIOS (machine/vesa_bios.cpp): 4Fxxh, and its window function
// as a far call.
uint16_t int10_vesa(Registers& r);
bool vesa_far_call(uint32_t address, Registers& r);
void vesa_fill_rom(uint8_t* rom, uint32_t size);

// A chip's registers in front of the VGA's on the same port: the VGA's
// read and write functions of `port` as registered before the chip's.
struct PortPair {
    uint8_t (*read)(uint16_t);
    void (*write)(uint16_t, uint8_t);
};
PortPair registered_port(uint16_t port);

}  // namespace pc
