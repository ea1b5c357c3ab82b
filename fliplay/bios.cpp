// BIOS video modes and the keyboard buffer.
#include "fliplay/platform.h"

namespace fli {

uint8_t get_video_mode() {
    pc::Registers in, out;
    in.ax = 0x0F00;
    fli::call_interrupt(0x10, in, out);
    return pc::low(out.ax);
}

void set_video_mode(uint8_t mode) {
    pc::Registers in, out;
    // The widened mode leaves AH zero, which selects the set-mode function.
    in.ax = mode;
    fli::call_interrupt(0x10, in, out);
}

uint16_t poll_key() {
    pc::Registers in, out;
    in.ax = 0x0100;
    // Function 1 only peeks; function 0 would wait on an empty buffer, so it is called only once a
    // key is there.
    if (fli::call_interrupt(0x16, in, out) & pc::flag_zero) return 0;
    in.ax = 0x0000;
    fli::call_interrupt(0x16, in, out);
    return out.ax;
}

}  // namespace fli
