// The VGA DAC: ports 3C6h (PEL mask), 3C7h (read index / state), 3C8h
// (write index) and 3C9h (data). Each entry takes three writes; the DAC
// keeps the low 6 bits of each and steps its index on after the third.
#include "machine/internal.h"

namespace pc {

void dac_write(uint16_t port, uint8_t value) {
    Dac& d = S->dac;
    switch (port) {
    case 0x3C6: d.pel_mask = value; break;
    case 0x3C7:
        d.read_index = value;
        d.read_component = 0;
        d.state = 3;
        break;
    case 0x3C8:
        d.write_index = value;
        d.write_component = 0;
        d.state = 0;
        break;
    case 0x3C9:
        d.pending[d.write_component++] = value & 63;
        if (d.write_component == 3) {
            for (int c = 0; c < 3; ++c) d.rgb[d.write_index][c] = d.pending[c];
            d.write_component = 0;
            ++d.write_index;
        }
        break;
    }
}

uint8_t dac_read(uint16_t port) {
    Dac& d = S->dac;
    switch (port) {
    case 0x3C6: return d.pel_mask;
    case 0x3C7: return d.state;
    case 0x3C8: return d.write_index;
    case 0x3C9: {
        uint8_t v = d.rgb[d.read_index][d.read_component++];
        if (d.read_component == 3) {
            d.read_component = 0;
            ++d.read_index;
        }
        return v;
    }
    }
    return 0xFF;
}

}  // namespace pc
