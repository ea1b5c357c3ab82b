// The picture header at the start of the program image.
#include <cstring>

#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

ProgramImage program_image{nullptr, 0};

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

bool picture_data_sound() {
    const PictureHeader& p = selfpic_state.picture;
    if (!program_image.bytes || program_image.size < header_end || p.plane_count == 0) return false;
    if (p.pixel_data > program_image.size) return false;
    const bool planar = p.plane_count <= 4 && p.plane_count >= 2;
    const uint32_t line = planar ? (uint32_t(p.width) + 7) / 8 : p.bytes_per_line;
    const uint32_t parts = planar ? p.plane_count : 1;
    if (p.compression != compression_rle)
        return uint64_t(p.pixel_data) + uint64_t(p.height) * line * parts <= program_image.size;
    // Coded lines: every plane line must find its bytes before the image ends.
    uint32_t at = p.pixel_data;
    for (uint32_t n = uint32_t(p.height) * parts; n > 0; --n)
        for (uint32_t out = 0; out < line;) {
            if (at >= program_image.size) return false;
            const uint8_t b = program_image.bytes[at++];
            if ((b & 0xC0) != 0xC0) {
                ++out;
            } else {
                if (at >= program_image.size) return false;
                ++at;
                out += b & 0x3F;
            }
        }
    return true;
}

}  // namespace selfpic
