// Brings the next frame of an open file into the frame buffer and onto the
// screen.
#include "fliplay/fli_decode.h"
#include "fliplay/player.h"

namespace fli {

bool read_frame(const char* name, uint16_t handle, const ScreenRecord& screen, const FrameBuffer& buffer,
                bool to_screen) {
    if (block_read(handle, buffer.start, frame_header_size) != frame_header_size)
        fatal_named("Couldn't read all of %s\n", name);
    if (get16(buffer.bytes + frame_magic_at) != frame_magic) fatal("Bad magic! Not a FLI frame");
    uint32_t size = get32(buffer.bytes + frame_size_at);
    // The size includes the 16-byte header, so 16 means an empty body and 65057 is the largest
    // accepted. Comparing unsigned also turns away sizes that would be negative as int32_t.
    if (size >= uint32_t(frame_buffer_size) || size < uint32_t(frame_header_size))
        fatal_named("File %s appears to be damaged", name);
    int32_t body = int32_t(size) - frame_header_size;
    // One segment up is 16 bytes, just the header's length, so the body lands right behind it.
    FarAddress after_header = {uint16_t(buffer.start.segment + 1), buffer.start.offset};
    if (block_read(handle, after_header, body) != body) fatal_named("Couldn't read all of %s\n", name);
    if (!decode_frame(screen, buffer, to_screen)) fatal_named("File %s appears to be damaged", name);
    // The failures above end the program, so a return is always true.
    return true;
}

}  // namespace fli
