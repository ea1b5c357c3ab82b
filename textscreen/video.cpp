// Timing, keyboard repeat, text mode and cursor shape through the BIOS.
#include "textscreen/video.h"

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

namespace {
void video_call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0) {
    pc::Registers in, out;
    in.ax = ax;
    in.bx = bx;
    in.cx = cx;
    pc::call_interrupt(0x10, in, out);
}
}  // namespace

void set_80x50() {
    video_call(0x1202, 0x0030);  // 400 scan lines for the next text mode
    video_call(0x0003);          // 80 x 25 colour text, clears the screen
    video_call(0x1112, 0x0000);  // 8 x 8 font into block 0: 50 rows
}

void cursor_off() { video_call(0x0100, 0, 0x0100); }

void cursor_on() { video_call(0x0100, 0, 0x0708); }

}  // namespace ts
