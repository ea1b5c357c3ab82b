// VGA memory through the graphics controller, as the planar modes (0Dh-12h)
// reach it: reads load the four latches and return one plane (read mode 0)
// or a colour compare (read mode 1); writes go to the planes that the
// sequencer's map mask enables, shaped by the write mode, the rotate and
// function select, set/reset and the bit mask. With chain-4 on (mode 13h)
// the address is a byte of the linear view, as the pointer to A000h gives.
//
// Layout: byte o of plane p is vram[o * 4 + p], so the linear view of mode
// 13h and the planes are one memory.
#include "machine/internal.h"

namespace pc {

namespace {

uint8_t& plane_byte(uint16_t offset, int plane) { return shared_state->vram[uint32_t(offset) * 4 + uint32_t(plane)]; }

bool chain4() { return shared_state->vga.seq[4] & 0x08; }

uint8_t rotate(uint8_t v, int n) { return uint8_t((v >> n) | (v << ((8 - n) & 7))); }

uint8_t apply_function(uint8_t data, uint8_t latch) {
    switch ((shared_state->vga.gc[3] >> 3) & 3) {
    case 1: return data & latch;
    case 2: return data | latch;
    case 3: return data ^ latch;
    default: return data;
    }
}

}  // namespace

uint8_t vga_read(uint16_t offset) {
    service();
    if (chain4()) return shared_state->vram[offset];
    Vga& v = shared_state->vga;
    for (int p = 0; p < 4; ++p) v.latch[p] = plane_byte(offset, p);
    if (!(v.gc[5] & 0x08)) return v.latch[v.gc[4] & 3];
    // Read mode 1: a bit is 1 where every plane that counts matches the compare colour.
    uint8_t result = 0xFF;
    for (int p = 0; p < 4; ++p) {
        if (!(v.gc[7] & (1 << p))) continue;
        uint8_t want = (v.gc[2] & (1 << p)) ? 0xFF : 0x00;
        result &= uint8_t(~(v.latch[p] ^ want));
    }
    return result;
}

void vga_write(uint16_t offset, uint8_t value) {
    service();
    if (chain4()) {
        shared_state->vram[offset] = value;
        return;
    }
    Vga& v = shared_state->vga;
    const uint8_t mode = v.gc[5] & 3;
    const uint8_t rotated = rotate(value, v.gc[3] & 7);
    for (int p = 0; p < 4; ++p) {
        if (!(v.seq[2] & (1 << p))) continue;
        const uint8_t latch = v.latch[p];
        const uint8_t set_reset = (v.gc[0] & (1 << p)) ? 0xFF : 0x00;
        uint8_t data, mask = v.gc[8];
        switch (mode) {
        case 1:
            plane_byte(offset, p) = latch;
            continue;
        case 2:
            data = apply_function((value & (1 << p)) ? 0xFF : 0x00, latch);
            break;
        case 3:
            mask &= rotated;
            data = apply_function(set_reset, latch);
            break;
        default:
            data = apply_function((v.gc[1] & (1 << p)) ? set_reset : rotated, latch);
            break;
        }
        plane_byte(offset, p) = uint8_t((data & mask) | (latch & ~mask));
    }
}

}  // namespace pc
