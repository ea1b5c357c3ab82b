// The indexed register blocks of the VGA: sequencer (3C4h/3C5h), graphics
// controller (3CEh/3CFh), CRT controller (3D4h/3D5h, or 3B4h/3B5h in the
// monochrome mode), attribute controller (3C0h/3C1h with its flip-flop,
// which a read of the input status register resets) and miscellaneous
// output (3C2h write, 3CCh read).
#include "machine/internal.h"

namespace pc {

void vga_register_write(uint16_t port, uint8_t value) {
    Vga& v = S->vga;
    switch (port) {
    case 0x3C0:
        if (!v.attr_flipflop) v.attr_index = value & 0x3F;
        else if ((v.attr_index & 0x1F) < 0x15) v.attr[v.attr_index & 0x1F] = value;
        v.attr_flipflop ^= 1;
        break;
    case 0x3C2: v.misc_output = value; break;
    case 0x3C4: v.seq_index = value & 7; break;
    case 0x3C5: v.seq[v.seq_index & 7] = value; break;
    case 0x3CE: v.gc_index = value & 15; break;
    case 0x3CF: v.gc[v.gc_index & 15] = value; break;
    case 0x3B4:
    case 0x3D4: v.crtc_index = value & 31; break;
    case 0x3B5:
    case 0x3D5:
        // Registers 0-7 are write-protected while bit 7 of register 11h is set,
        // but for the line-compare bit of the overflow register.
        if (v.crtc_index < 8 && (v.crtc[0x11] & 0x80)) {
            if (v.crtc_index == 7) v.crtc[7] = uint8_t((v.crtc[7] & ~0x10) | (value & 0x10));
            break;
        }
        v.crtc[v.crtc_index & 31] = value;
        break;
    }
}

uint8_t vga_register_read(uint16_t port) {
    Vga& v = S->vga;
    switch (port) {
    case 0x3C0: return v.attr_index;
    case 0x3C1: return v.attr[v.attr_index & 0x1F];
    case 0x3C4: return v.seq_index;
    case 0x3C5: return v.seq[v.seq_index & 7];
    case 0x3CC: return v.misc_output;
    case 0x3CE: return v.gc_index;
    case 0x3CF: return v.gc[v.gc_index & 15];
    case 0x3B4:
    case 0x3D4: return v.crtc_index;
    case 0x3B5:
    case 0x3D5: return v.crtc[v.crtc_index & 31];
    }
    return 0xFF;
}

}  // namespace pc
