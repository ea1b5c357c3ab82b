// DAC palette access and the retrace wait that palette writes follow.
#include "textscreen/textscreen.h"

#include "machine/pc.h"

namespace ts {

namespace {
constexpr uint16_t input_status_port = 0x3DA;
constexpr uint8_t vertical_retrace = 0x08;
constexpr uint16_t dac_read_index = 0x3C7;
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;
}  // namespace

void wait_retrace_start() {
    // Let a retrace already in progress pass, then catch the start of the next.
    while (pc::inb(input_status_port) & vertical_retrace) {
    }
    while (!(pc::inb(input_status_port) & vertical_retrace)) {
    }
}

void get_palette(uint8_t* buffer, int first, int count) {
    pc::outb(dac_read_index, uint8_t(first));
    for (int i = 0; i < count * 3; ++i) buffer[i] = pc::inb(dac_data);
}

void set_palette(const uint8_t* buffer, int first, int count) {
    wait_retrace_start();
    pc::outb(dac_write_index, uint8_t(first));
    for (int i = 0; i < count * 3; ++i) pc::outb(dac_data, buffer[i]);
}

}  // namespace ts
