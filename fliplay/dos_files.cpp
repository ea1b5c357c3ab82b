// DOS file handles: open, read, seek, close, and reads larger than one call.
#include "fliplay/platform.h"

namespace fli {

namespace {
constexpr int32_t largest_piece = 0xC000;  // 49152 bytes a DOS read

// Moves an address on by `bytes`, keeping the offset below 16 so that the
// next piece may run on past a 64 KB boundary.
FarAddress advanced(FarAddress a, uint32_t bytes) {
    uint32_t linear = uint32_t(a.segment) * 16 + a.offset + bytes;
    return {uint16_t(linear >> 4), uint16_t(linear & 15)};
}
}  // namespace

uint16_t open_file(FarAddress name) {
    pc::Registers in, out;
    in.ax = 0x3D00;
    in.ds = name.segment;
    in.dx = name.offset;
    if (pc::call_interrupt(0x21, in, out) & pc::flag_carry) return 0;
    return out.ax;
}

uint16_t read_file(uint16_t handle, FarAddress destination, uint16_t count, bool& failed) {
    pc::Registers in, out;
    in.ax = 0x3F00;
    in.bx = handle;
    in.cx = count;
    in.ds = destination.segment;
    in.dx = destination.offset;
    failed = pc::call_interrupt(0x21, in, out) & pc::flag_carry;
    return failed ? 0 : out.ax;
}

int32_t seek_file(uint16_t handle, uint8_t method, int32_t offset) {
    pc::Registers in, out;
    in.ax = pc::word(0x42, method);
    in.bx = handle;
    in.cx = uint16_t(uint32_t(offset) >> 16);
    in.dx = uint16_t(offset);
    if (pc::call_interrupt(0x21, in, out) & pc::flag_carry) return -1;
    return int32_t(uint32_t(out.dx) << 16 | out.ax);
}

void close_file(uint16_t handle) {
    pc::Registers in, out;
    in.ax = 0x3E00;
    in.bx = handle;
    pc::call_interrupt(0x21, in, out);
}

int32_t block_read(uint16_t handle, FarAddress destination, int32_t count) {
    int32_t total = 0;
    while (count > 0) {
        uint16_t piece = uint16_t(count < largest_piece ? count : largest_piece);
        bool failed;
        uint16_t got = read_file(handle, destination, piece, failed);
        if (failed) break;
        total += got;
        count -= got;
        if (got < piece) break;
        destination = advanced(destination, got);
    }
    return total;
}

}  // namespace fli
