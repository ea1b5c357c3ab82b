// The picture header at the start of the program image.
#include <cstring>

#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

ProgramImage program_image = built_in_image;

namespace {

uint16_t image_word(uint32_t offset) {
    const uint8_t* b = program_image.bytes + offset;
    return uint16_t(b[0] | b[1] << 8);
}

}  // namespace

void read_picture_header() {
    selfpic_state.picture = PictureHeader{};
    if (!program_image.bytes || program_image.size < header_end) return;
    selfpic_state.picture.pixel_data = (uint32_t(image_word(header_pixel_data_offset)) + 15) & ~uint32_t(15);
    selfpic_state.picture.width = image_word(header_width);
    selfpic_state.picture.height = image_word(header_height);
    selfpic_state.picture.bytes_per_line = image_word(header_bytes_per_line);
    selfpic_state.picture.plane_count = image_word(header_plane_count);
    selfpic_state.picture.compression = image_word(header_compression);
    PictureHeader& p = selfpic_state.picture;
    std::memcpy(p.palette, program_image.bytes + header_palette, sizeof p.palette);
}

bool is_256_colour_picture() { return selfpic_state.picture.plane_count > 4; }

}  // namespace selfpic
