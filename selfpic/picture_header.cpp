// The picture header at the start of the program image.
#include <cstring>

#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

ProgramImage program_image{nullptr, 0};

namespace {

// Where the header's fields stand in the program image: 16-bit words, low
// byte first, then the palette of 256 entries of red, green and blue. (The
// creator's name at 1Dh is not read.)
constexpr uint32_t header_pixel_data_offset = 0x09;
struct HeaderWord {
    uint32_t offset;
    uint16_t PictureHeader::*field;
};
constexpr HeaderWord header_words[] = {
    {0x0B, &PictureHeader::width}, {0x0D, &PictureHeader::height}, {0x0F, &PictureHeader::bytes_per_line},
    {0x11, &PictureHeader::plane_count}, {0x13, &PictureHeader::compression},
};
constexpr uint32_t header_palette = 0x36;
constexpr uint32_t header_end = header_palette + 768;  // 336h

uint16_t image_word(uint32_t offset) {
    const uint8_t* b = program_image.bytes + offset;
    return uint16_t(b[0] | b[1] << 8);
}

}  // namespace

void read_picture_header() {
    selfpic_state.picture = PictureHeader{};
    if (!program_image.bytes || program_image.size < header_end) return;
    PictureHeader& p = selfpic_state.picture;
    p.pixel_data = (uint32_t(image_word(header_pixel_data_offset)) + 15) & ~uint32_t(15);
    for (const HeaderWord& w : header_words) p.*w.field = image_word(w.offset);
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
