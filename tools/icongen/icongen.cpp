// icongen IN.png LEFT TOP SIDE SIZE OUT.png: the square of SIDE pixels at
// LEFT, TOP of one of the magazine's 320 x 200 pictures, scaled to SIZE x
// SIZE by averaging the pixels each icon pixel covers: the desktop icon.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/png2pic/picture_file.h"

namespace {

// How much of source pixel [p, p+1) lies in the icon pixel [a, b).
double overlap(double a, double b, int p) {
    double lo = a > p ? a : p, hi = b < p + 1 ? b : p + 1;
    return hi > lo ? hi - lo : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: icongen IN.png LEFT TOP SIDE SIZE OUT.png\n");
        return 2;
    }
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]), side = std::atoi(argv[4]),
              size = std::atoi(argv[5]);
    if (side < 1 || size < 1 || left < 0 || top < 0 || left + side > picture_file::width ||
        top + side > picture_file::height) {
        std::fprintf(stderr, "icongen: the square must lie inside the 320 x 200 picture\n");
        return 2;
    }
    static picture_file::Picture picture;
    std::string error;
    if (!picture_file::read_png(argv[1], picture, error)) {
        std::fprintf(stderr, "icongen: %s\n", error.c_str());
        return 1;
    }
    const double scale = double(side) / size;
    std::vector<uint8_t> rgb(size_t(size) * size * 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double x0 = left + x * scale, x1 = x0 + scale, y0 = top + y * scale, y1 = y0 + scale;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int py = int(y0); py < y1 && py < picture_file::height; ++py)
                for (int px = int(x0); px < x1 && px < picture_file::width; ++px) {
                    const double w = overlap(x0, x1, px) * overlap(y0, y1, py);
                    const uint8_t* entry = &picture.palette[picture.pixels[py * picture_file::width + px] * 3];
                    for (int k = 0; k < 3; ++k) sum[k] += w * picture_file::dac_to_8bit(entry[k]);
                    weight += w;
                }
            for (int k = 0; k < 3; ++k) rgb[(size_t(y) * size + x) * 3 + k] = uint8_t(sum[k] / weight + 0.5);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, argv[6], 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "icongen: cannot write %s: %s\n", argv[6], image.message);
        return 1;
    }
    return 0;
}
