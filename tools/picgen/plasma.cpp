// A plasma: a sum of sine waves gives each pixel a palette index, and the
// palette is one smooth cycle of colours, so the picture can be colour-cycled
// without a seam.
#include <cmath>

#include "tools/picgen/pictures.h"

namespace picgen {

namespace {

// One cycle through a few key colours, as a Catmull-Rom curve that closes
// on itself: entry 255 leads smoothly back into entry 0.
void cycle_palette(uint8_t* palette) {
    static const double keys[][3] = {
        {10, 6, 44},    {84, 18, 124},  {196, 36, 120}, {255, 112, 60},
        {255, 214, 110}, {140, 232, 214}, {34, 116, 186},
    };
    const int n = sizeof keys / sizeof keys[0];
    for (int i = 0; i < 256; ++i) {
        double u = i * n / 256.0;
        int k = int(u);
        double t = u - k;
        const double* p0 = keys[(k + n - 1) % n];
        const double* p1 = keys[k % n];
        const double* p2 = keys[(k + 1) % n];
        const double* p3 = keys[(k + 2) % n];
        for (int c = 0; c < 3; ++c) {
            double v = 0.5 * (2 * p1[c] + (-p0[c] + p2[c]) * t + (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t * t +
                              (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t * t * t);
            v = v < 0 ? 0 : v > 255 ? 255 : v;
            palette[i * 3 + c] = uint8_t(std::lround(v * 63 / 255));
        }
    }
}

}  // namespace

void draw_plasma(picture_file::Picture& picture) {
    cycle_palette(picture.palette);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            double v = std::sin(x / 23.0) + std::sin(y / 17.0 + x / 41.0) + std::sin((x + y) / 29.0) +
                       std::sin(std::hypot(x - 190.0, y - 80.0) / 13.0) +
                       std::sin(std::hypot(x - 60.0, y - 150.0) / 19.0);
            // v is in -5..5; two turns of the palette over the range.
            double t = (v + 5) / 10 * 2;
            picture.pixels[y * 320 + x] = uint8_t(int(std::floor(t * 256)) & 255);
        }
}

}  // namespace picgen
