// Picture files (shell/picture_layout.h) shown in mode 13h.
#include "machine/pc.h"
#include "shell/launch.h"
#include "shell/picture_layout.h"
#include "shell/text_file.h"

namespace shell {

namespace {
constexpr uint16_t header_bytes = sizeof PictureLayout::unused;
constexpr uint16_t palette_bytes = sizeof PictureLayout::palette;
constexpr uint16_t pixel_bytes = sizeof PictureLayout::pixels;

// Reads exactly `count` bytes or ends the program: a short file is never
// taken for a whole picture.
void read_exactly(uint16_t handle, uint8_t* to, uint16_t count) {
    uint16_t got = 0;
    uint16_t error = pc::dos_read(handle, to, count, got);
    if (error == 0 && got == count) return;
    pc::dos_close(handle);
    pc::runtime_error(error ? error : error_disk_read);
}
}  // namespace

void show_picture(const char* name) {
    uint16_t handle = 0;
    uint16_t error = pc::dos_open(name, pc::open_read, handle);
    if (error) pc::runtime_error(error);
    pc::video_set_mode(0x13);
    uint8_t picture_header[header_bytes];
    uint8_t picture_palette[palette_bytes];
    read_exactly(handle, picture_header, header_bytes);
    read_exactly(handle, picture_palette, palette_bytes);
    for (int e = 0; e < 256; ++e) {
        pc::outb(0x3C8, uint8_t(e));
        pc::outb(0x3C9, picture_palette[e * 3]);
        pc::outb(0x3C9, picture_palette[e * 3 + 1]);
        pc::outb(0x3C9, picture_palette[e * 3 + 2]);
    }
    read_exactly(handle, pc::video_memory(), pixel_bytes);
    pc::dos_close(handle);
}

}  // namespace shell
