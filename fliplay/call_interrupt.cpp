// The one door to DOS and the BIOS.
#include "fliplay/platform.h"

namespace fli {

uint16_t call_interrupt(uint8_t number, const pc::Registers& in, pc::Registers& out) {
    return pc::call_interrupt(number, in, out);
}

uint8_t* host_pointer(FarAddress address) { return pc::far_pointer(address.segment, address.offset); }

bool allocate_paragraphs(uint16_t paragraphs, uint16_t& segment) {
    pc::Registers in, out;
    in.ax = 0x4800;
    in.bx = paragraphs;
    // DOS sets carry on failure and AX then holds an error code, so segment keeps its old value.
    // Paragraphs are 16 bytes each.
    if (fli::call_interrupt(0x21, in, out) & pc::flag_carry) return false;
    segment = out.ax;
    return true;
}

}  // namespace fli
