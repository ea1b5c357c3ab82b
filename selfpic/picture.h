// The picture that selfpic carries in its own program image, and its
// drawing into video memory line by line: plain modes through the line
// table, the planar 16-colour modes plane by plane through the sequencer's
// map mask, and the 640 x 480 x 256 super VGA modes through 64 KB banks.
#pragma once

#include <cstdint>

namespace selfpic {

// The header's compression word for run-length coded lines.
constexpr uint16_t compression_rle = 2;

// The program image this run shows: the data that the program's file
// carries, taken at start-up.
struct ProgramImage {
    const uint8_t* bytes;
    uint32_t size;
};
extern ProgramImage program_image;

// The header as read at start-up. `pixel_data` is the pixel data offset
// raised to the next multiple of 16.
struct PictureHeader {
    uint32_t pixel_data;
    uint16_t width, height, bytes_per_line, plane_count, compression;
    uint8_t palette[768];  // red, green, blue, 8 bits each
};

// Reads the header from `program_image` (an image too short for a header
// reads as a picture of no lines with a black palette).
void read_picture_header();
bool is_256_colour_picture();
// Whether the image holds a whole header, a plane count, pixel data that
// starts inside it and enough data for every line of the picture.
bool picture_data_sound();

// Filled by set_display_mode. Plain modes: line_table[y] is the offset of
// line y. Banked modes: line_table[2y] is the offset within the bank and
// line_table[2y + 1] the bank word: bank number in the low byte, non-zero
// high byte when the line may run past the end of its bank.
constexpr int max_plain_lines = 960;
constexpr int max_banked_lines = 480;
struct ScreenDescription {
    uint16_t screen_width, screen_rows, screen_bytes_per_line, video_segment;
    uint16_t line_table[max_plain_lines];
};

// Where draw_picture stands in the program image and in the line.
struct DrawWork {
    uint16_t stored_length;  // L
    uint16_t copy_count;     // C
    uint32_t advance;        // A
    uint32_t source;         // position in the program image
    bool exhausted;
};

void draw_picture();

}  // namespace selfpic
