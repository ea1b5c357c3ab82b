// The VGA's colour table and its retrace bit.
#include "fliplay/platform.h"

namespace fli {

namespace {
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;
constexpr uint16_t input_status = 0x3DA;
constexpr uint8_t vertical_retrace = 0x08;
}  // namespace

void set_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    pc::outb(dac_write_index, index);
    pc::outb(dac_data, red);
    pc::outb(dac_data, green);
    pc::outb(dac_data, blue);
}

void wait_retrace() {
    while (!(pc::inb(input_status) & vertical_retrace)) {
    }
}

}  // namespace fli
