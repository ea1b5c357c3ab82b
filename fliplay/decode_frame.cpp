// Walks the chunks of the frame in the buffer and hands each to its decoder.
#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"

namespace fli {

namespace {

// The frame's end, or nullptr when its size cannot be that of a frame.
const uint8_t* frame_end_of(const uint8_t* frame) {
    uint32_t frame_size = get32(frame + frame_size_at);
    if (frame_size < uint32_t(frame_header_size) || frame_size >= uint32_t(frame_buffer_size)) return nullptr;
    return frame + frame_size;
}

bool decode_chunks(const uint8_t* frame, const uint8_t* frame_end, uint8_t* pixels, int32_t screen_size, int rows,
                   bool to_screen) {
    const uint8_t* chunk = frame + frame_header_size;
    for (int left = get16(frame + frame_chunks_at); left > 0; --left) {
        if (frame_end - chunk < chunk_header_size) return false;
        // Only the low 16 bits of a chunk's size step to the next one.
        uint16_t size = get16(chunk);
        uint16_t type = get16(chunk + 4);
        if (size < chunk_header_size || size > frame_end - chunk) return false;
        const uint8_t* data = chunk + chunk_header_size;
        const uint8_t* chunk_end = chunk + size;
        bool whole = true;
        switch (type) {
        case chunk_colour: whole = decode_colours(data, chunk_end, to_screen); break;
        case chunk_line_changes: whole = decode_line_changes(data, chunk_end, pixels); break;
        case chunk_black: decode_black(pixels, screen_size); break;
        case chunk_byte_run: whole = decode_byte_run(data, chunk_end, pixels, rows); break;
        // A full picture is 64000 bytes whatever the chunk's size says.
        case chunk_copy: whole = decode_copy(data, frame_end, pixels); break;
        default: break;
        }
        if (!whole) return false;
        chunk = chunk_end;
    }
    return true;
}

}  // namespace

bool decode_frame(const ScreenRecord& screen, const FrameBuffer& buffer, bool to_screen) {
    const uint8_t* frame = buffer.bytes;
    const uint8_t* frame_end = frame_end_of(frame);
    if (!frame_end) return false;
    if (to_screen) wait_retrace();
    int32_t screen_size = int32_t(screen.bytes_per_row) * screen.height;
    if (screen_size > screen_bytes) screen_size = screen_bytes;
    return decode_chunks(frame, frame_end, host_pointer(screen.pixels), screen_size, screen.height, to_screen);
}

bool decode_frame_into(const uint8_t* frame, uint8_t* pixels) {
    const uint8_t* frame_end = frame_end_of(frame);
    return frame_end && decode_chunks(frame, frame_end, pixels, screen_bytes, screen_height, false);
}

}  // namespace fli
