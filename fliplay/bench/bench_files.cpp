// fli_bench_files DIR: writes FLI animations with chunk mixes unlike the
// magazine's own, for fli_bench --file and the FFmpeg comparison:
//   SPRITES.FLI  balls moving over a textured backdrop: line-compressed
//                frames of many short copies, runs and skips;
//   BANDS.FLI    colour bands sweeping the whole screen: byte-run frames;
//   NOISE.FLI    a new random picture every frame: uncompressed frames;
//   PAN.FLI      the top of a dithered picture panning by a pixel a frame:
//                line-compressed rows of many packets in a pattern.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/flimake/fli_writer.h"
#include "tools/flimake/generators.h"

namespace {

using flimake::Picture;
constexpr int frame_count = 48;

uint32_t next_random(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void rainbow_palette(Picture& p) {
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            p.palette[i * 3 + c] = uint8_t(31.5 + 31.5 * std::sin(i * 0.049 + c * 2.1));
}

std::vector<Picture> sprites() {
    static Picture backdrop;
    rainbow_palette(backdrop);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Flat sky above, a dithered floor below.
            uint8_t sky = uint8_t(16 + y / 8), floor = uint8_t(64 + ((x ^ y) & 7) + ((x / 8 + y / 8) & 1) * 8);
            backdrop.pixels[y * 320 + x] = y < 80 ? sky : floor;
        }
    std::vector<Picture> frames(frame_count, backdrop);
    for (int f = 0; f < frame_count; ++f) {
        double t = f * 2 * M_PI / frame_count;
        for (int b = 0; b < 48; ++b) {
            int cx = int(160 + 140 * std::sin(t + b * 0.7) * std::cos(b * 1.3));
            int cy = int(100 + 85 * std::cos(2 * t + b * 0.45));
            int r = 4 + b % 9;
            for (int y = -r; y <= r; ++y)
                for (int x = -r; x <= r; ++x) {
                    int px = cx + x, py = cy + y;
                    if (x * x + y * y > r * r || px < 0 || px >= 320 || py < 0 || py >= 200) continue;
                    // Half the balls flat-coloured, half shaded.
                    uint8_t colour = uint8_t(b & 1 ? 128 + b : 160 + (x + y + 2 * r) * 3 % 40);
                    frames[f].pixels[py * 320 + px] = colour;
                }
        }
    }
    return frames;
}

std::vector<Picture> bands() {
    std::vector<Picture> frames(frame_count);
    for (int f = 0; f < frame_count; ++f) {
        Picture& p = frames[f];
        rainbow_palette(p);
        for (int y = 0; y < 200; ++y) {
            int shift = int(40 * std::sin(y * 0.05 + f * 0.4)) + f * 3;
            int width = 6 + (y / 20) * 2;
            for (int x = 0; x < 320; ++x) p.pixels[y * 320 + x] = uint8_t(((x + shift + 400) / width) * 7 + y / 4);
        }
    }
    return frames;
}

std::vector<Picture> noise() {
    std::vector<Picture> frames(frame_count);
    uint32_t state = 1;
    for (Picture& p : frames) {
        rainbow_palette(p);
        for (uint8_t& pixel : p.pixels) pixel = uint8_t(next_random(state));
    }
    return frames;
}

std::vector<Picture> pan() {
    const Picture& scene = flimake::pelton_frames()[0];
    std::vector<Picture> frames(frame_count, scene);
    for (int f = 0; f < frame_count; ++f)
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x) frames[f].pixels[y * 320 + x] = scene.pixels[y * 320 + (x + f) % 320];
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fli_bench_files DIR\n");
        return 2;
    }
    const struct {
        const char* name;
        std::vector<Picture> (*make)();
    } files[] = {{"SPRITES.FLI", sprites}, {"BANDS.FLI", bands}, {"NOISE.FLI", noise}, {"PAN.FLI", pan}};
    for (const auto& f : files) {
        std::string error, path = std::string(argv[1]) + "/" + f.name;
        if (!flimake::write_file(path, flimake::make_fli(f.make(), 4), error)) {
            std::fprintf(stderr, "fli_bench_files: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
