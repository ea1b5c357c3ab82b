#include "tools/mkselfpic/program_image.h"

#include <cstring>

namespace mkselfpic {

namespace {

// End of the header and palette (336h) and a 512-byte stack behind it; not a
// multiple of 16, as the program raises it at start-up.
constexpr uint16_t pixel_data_field = 0x0336 + 0x0200;
constexpr uint32_t pixel_data_start = (pixel_data_field + 15) & ~15u;
const char creator[] = "mkselfpic v1.00";

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The bytes per line that the header gives: bits for 1 plane, bytes for 8;
// 2 to 4 planes take their plane line length from the width instead.
int bytes_per_line(const Picture& p) { return p.planes == 8 ? p.width : (p.width + 7) / 8; }

// PCX: runs of up to 63 in two bytes; a single byte below C0h stands for itself.
void code_line(const uint8_t* line, int length, std::vector<uint8_t>& out) {
    for (int i = 0; i < length;) {
        int n = 1;
        while (i + n < length && n < 63 && line[i + n] == line[i]) ++n;
        if (n > 1 || line[i] >= 0xC0) {
            out.push_back(uint8_t(0xC0 | n));
            out.push_back(line[i]);
        } else {
            out.push_back(line[i]);
        }
        i += n;
    }
}

}  // namespace

std::vector<uint8_t> make_program_image(const Picture& p, bool rle) {
    std::vector<uint8_t> b(pixel_data_start, 0);
    b[0] = 0xE9;  // near jump to the start code
    put16(b, 0x03, 0xA7CE);
    put16(b, 0x05, 0x0001);
    put16(b, 0x07, 0x0005);
    put16(b, 0x09, pixel_data_field);
    put16(b, 0x0B, uint16_t(p.width));
    put16(b, 0x0D, uint16_t(p.height));
    put16(b, 0x0F, uint16_t(bytes_per_line(p)));
    put16(b, 0x11, uint16_t(p.planes));
    put16(b, 0x13, rle ? 2 : 1);
    std::memcpy(&b[0x1D], creator, sizeof creator - 1);
    std::memcpy(&b[0x36], p.palette, 768);
    const int line_length = bytes_per_line(p);
    const int plane_lines = p.planes == 8 ? 1 : p.planes;
    std::vector<uint8_t> line(size_t(line_length) * plane_lines);
    for (int y = 0; y < p.height; ++y) {
        const uint8_t* row = &p.pixels[size_t(y) * p.width];
        std::fill(line.begin(), line.end(), 0);
        if (p.planes == 8) {
            std::memcpy(line.data(), row, size_t(p.width));
        } else {
            for (int x = 0; x < p.width; ++x)
                for (int k = 0; k < p.planes; ++k)
                    if (row[x] >> k & 1) line[size_t(k) * line_length + x / 8] |= uint8_t(0x80 >> (x % 8));
        }
        for (int k = 0; k < plane_lines; ++k) {
            const uint8_t* plane = &line[size_t(k) * line_length];
            if (rle) code_line(plane, line_length, b);
            else b.insert(b.end(), plane, plane + line_length);
        }
    }
    return b;
}

std::string adapters_showing_whole(int w, int h, int planes) {
    struct Screen {
        const char* name;
        int width, height;
        bool fits_planes;
    };
    const bool planar = planes <= 4;
    const Screen screens[] = {
        {"CGA", 640, 200, planes == 1},     {"EGA", 640, 350, planar},
        {"VGA", planar ? 640 : 320, planar ? 480 : 200, true},
        {"Hercules", 720, 348, planes == 1}, {"super VGA and VESA", 640, 480, !planar},
    };
    std::string out;
    for (const Screen& s : screens)
        if (s.fits_planes && w <= s.width && h <= s.height) out += (out.empty() ? "" : ", ") + std::string(s.name);
    return out;
}

}  // namespace mkselfpic
