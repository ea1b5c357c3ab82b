// The picture header at the start of the program image.
#include <cstring>

#include "selfpic/picture.h"

namespace selfpic {

ProgramImage program_image = built_in_image;
PictureHeader picture;

namespace {

uint16_t image_word(uint32_t offset) {
    const uint8_t* b = program_image.bytes + offset;
    return uint16_t(b[0] | b[1] << 8);
}

}  // namespace

void read_picture_header() {
    std::memset(&picture, 0, sizeof picture);
    if (!program_image.bytes || program_image.size < header_end) return;
    picture.pixel_data = (uint32_t(image_word(header_pixel_data_offset)) + 15) & ~uint32_t(15);
    picture.width = image_word(header_width);
    picture.height = image_word(header_height);
    picture.bytes_per_line = image_word(header_bytes_per_line);
    picture.plane_count = image_word(header_plane_count);
    picture.compression = image_word(header_compression);
    std::memcpy(picture.palette, program_image.bytes + header_palette, sizeof picture.palette);
}

}  // namespace selfpic
