// Timing and keyboard repeat through the BIOS.
#include "textscreen/textscreen.h"

#include "machine/pc.h"

namespace ts {

void delay_ms(uint16_t milliseconds) {
    // Interrupt 15h, function 86h: CX:DX microseconds.
    uint32_t us = uint32_t(milliseconds) * 1000u;
    pc::Registers in, out;
    in.ax = 0x8600;
    in.cx = uint16_t(us >> 16);
    in.dx = uint16_t(us);
    pc::call_interrupt(0x15, in, out);
}

void set_key_rate(uint8_t delay_code, uint8_t rate_code) {
    pc::Registers in, out;
    in.ax = 0x0305;
    in.bx = pc::word(delay_code, rate_code);
    pc::call_interrupt(0x16, in, out);
}

}  // namespace ts
