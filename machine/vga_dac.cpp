// The VGA DAC: ports 3C6h (PEL mask), 3C7h (read index / state), 3C8h
// (write index) and 3C9h (data). Each entry takes three writes; the DAC
// keeps the low 6 bits of each and steps its index on after the third.
#include <unistd.h>

#include <cstdio>

#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

void dac_set(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t* entry = S->dac.rgb[index];
    entry[0] = red & 63;
    entry[1] = green & 63;
    entry[2] = blue & 63;
    const int fd = S->dac_log_fd;
    if (fd < 0) return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%llu %u %u %u %u\n", (unsigned long long)(now_ns() / 1000),
                                index, entry[0], entry[1], entry[2]);
    if (write(fd, line, size_t(n)) != n) S->dac_log_failed = 1;
}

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
            dac_set(d.write_index, d.pending[0], d.pending[1], d.pending[2]);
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

void register_dac_ports() { register_ports(0x3C6, 0x3C9, dac_read, dac_write); }

}  // namespace pc
