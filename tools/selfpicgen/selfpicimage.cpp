// selfpicimage [--rle] PICTURE.png OUT: the picture part of selfpic's
// program image, from a 640 x 480 16-colour indexed PNG. The image holds
// the 3-byte jump (a placeholder here), the picture header, the creator
// text, the 768-byte palette, then a zero area standing for the messages,
// code and stack, and the pixel data from the first multiple of 16 at or
// after the header's pixel data offset: per line four plane lines of 80
// bytes, stored, or with --rle coded with the PCX run-length scheme.
// OUT ending in .cpp gets a C++ table (selfpic::built_in_image), any other
// name the raw bytes.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/selfpicgen/indexed_png.h"

namespace {

constexpr int planes = 4, plane_line = selfpicgen::width / 8;
// End of the header and palette (336h) and a 512-byte stack behind it; not a
// multiple of 16, as the program raises it at start-up.
constexpr uint16_t pixel_data_field = 0x0336 + 0x0200;
constexpr uint32_t pixel_data_start = (pixel_data_field + 15) & ~15u;
const char creator[] = "PixParcel Pro v2.00";

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void plane_lines(const selfpicgen::IndexedPicture& p, int y, uint8_t out[planes][plane_line]) {
    std::memset(out, 0, planes * plane_line);
    for (int x = 0; x < selfpicgen::width; ++x)
        for (int k = 0; k < planes; ++k)
            if (p.pixels[y][x] >> k & 1) out[k][x / 8] |= uint8_t(0x80 >> (x % 8));
}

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

std::vector<uint8_t> make_image(const selfpicgen::IndexedPicture& p, bool rle) {
    std::vector<uint8_t> b(pixel_data_start, 0);
    b[0] = 0xE9;  // near jump to the start code
    put16(b, 0x03, 0xA7CE);
    put16(b, 0x05, 0x0001);
    put16(b, 0x07, 0x0005);
    put16(b, 0x09, pixel_data_field);
    put16(b, 0x0B, selfpicgen::width);
    put16(b, 0x0D, selfpicgen::height);
    put16(b, 0x0F, plane_line);
    put16(b, 0x11, planes);
    put16(b, 0x13, rle ? 2 : 1);
    std::memcpy(&b[0x1D], creator, sizeof creator - 1);
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) b[0x36 + i * 3 + c] = p.palette[i][c];
    uint8_t lines[planes][plane_line];
    for (int y = 0; y < selfpicgen::height; ++y) {
        plane_lines(p, y, lines);
        for (int k = 0; k < planes; ++k) {
            if (rle) code_line(lines[k], plane_line, b);
            else b.insert(b.end(), lines[k], lines[k] + plane_line);
        }
    }
    return b;
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool rle = argc == 4 && std::strcmp(argv[1], "--rle") == 0;
    if (argc != 3 + rle) {
        std::fprintf(stderr, "usage: selfpicimage [--rle] PICTURE.png OUT\n");
        return 2;
    }
    static selfpicgen::IndexedPicture picture;
    std::string error;
    if (!selfpicgen::read_indexed_png(argv[1 + rle], picture, error)) {
        std::fprintf(stderr, "selfpicimage: %s\n", error.c_str());
        return 1;
    }
    const std::vector<uint8_t> image = make_image(picture, rle);
    const std::string out = argv[2 + rle];
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "selfpicimage: cannot write %s\n", out.c_str());
        return 1;
    }
    if (ends_with(out, ".cpp")) {
        std::fprintf(f, "// Made by selfpicimage from assets/selfpic/; do not edit.\n#include \"selfpic/picture.h\"\n"
                        "namespace selfpic {\nnamespace {\nconst uint8_t image[%zu] = {\n", image.size());
        for (size_t i = 0; i < image.size(); ++i) std::fprintf(f, "%d,%s", image[i], i % 32 == 31 ? "\n" : "");
        std::fprintf(f, "};\n}\nconst ProgramImage built_in_image = {image, %zu};\n}\n", image.size());
    } else {
        std::fwrite(image.data(), 1, image.size(), f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
