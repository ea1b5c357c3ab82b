// The FLI format as far as the player uses it, and the two operations that
// bring one frame from the file onto the screen.
//
// A file is a 128-byte header, then frame count + 1 frames: the last one,
// the ring frame, changes the last picture back into the first. A frame is
// a 16-byte header and its chunks; a chunk is a 6-byte header and its data.
// All numbers are little-endian.
#pragma once

#include <cstdint>

#include "fliplay/platform.h"

namespace fli {

constexpr int file_header_size = 128;
constexpr uint16_t file_magic = 0xAF11;
constexpr int header_magic_at = 4, header_frames_at = 6, header_speed_at = 16;

constexpr int frame_header_size = 16;
constexpr uint16_t frame_magic = 0xF1FA;
constexpr int frame_size_at = 0, frame_magic_at = 4, frame_chunks_at = 6;

constexpr int chunk_header_size = 6;
constexpr uint16_t chunk_colour = 11;        // palette, 6-bit levels
constexpr uint16_t chunk_line_changes = 12;  // line-compressed changes from the previous picture
constexpr uint16_t chunk_black = 13;         // every pixel colour 0
constexpr uint16_t chunk_byte_run = 15;      // byte-run compressed full picture
constexpr uint16_t chunk_copy = 16;          // uncompressed full picture

// The one frame held in memory: header and chunks as read from the file.
constexpr int32_t frame_buffer_size = 65058;
constexpr uint16_t frame_buffer_paragraphs = (frame_buffer_size + 15) / 16;

constexpr int screen_width = 320;
constexpr int screen_height = 200;
constexpr int32_t screen_bytes = screen_width * screen_height;

// The target screen: mode 13h video memory.
struct ScreenRecord {
    int16_t left, top, width, height, bytes_per_row;
    FarAddress pixels;
};
constexpr ScreenRecord vga_screen = {0, 0, screen_width, screen_height, screen_width, {0xA000, 0}};

struct FrameBuffer {
    FarAddress start;  // where DOS reads into
    uint8_t* bytes;    // the same memory, frame_buffer_size bytes
};

inline uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }

// Reads the next frame of the open file into the buffer and decodes it.
// Every failure is fatal: a short read, a bad frame magic, a damaged frame.
bool read_frame(const char* name, uint16_t handle, const ScreenRecord& screen, const FrameBuffer& buffer,
                bool to_screen);

// Applies the frame in the buffer to the screen; with `to_screen` it first
// waits for the vertical retrace and loads colour chunks into the VGA.
// Chunk types other than 11, 12, 13, 15 and 16 are stepped over. Returns
// false, having stopped where it found it, when the frame's data is
// damaged: nothing outside the frame is read and nothing outside the
// screen is written.
bool decode_frame(const ScreenRecord& screen, const FrameBuffer& buffer, bool to_screen);
// The same onto a 320 x 200 picture in the caller's memory, without the VGA:
// how magcheck tries an animation's frames.
bool decode_frame_into(const uint8_t* frame, uint8_t* pixels);

}  // namespace fli
