// Text mode and cursor shape through the BIOS video service.
#include "textscreen/textscreen.h"

#include "machine/pc.h"

namespace ts {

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
