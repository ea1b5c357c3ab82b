// mkselfpic: makes a self-displaying picture, one file that runs by hand or
// from the shell under any name: the selfpic program, the picture's program
// image, and the trailer by which the machine finds the image.
//
//   mkselfpic [--planes N] [--rle | --stored] [--dither] [--program SELFPIC]
//             [--quiet] INPUT.png OUTPUT
//   mkselfpic --image-only [...] INPUT.png IMAGE   (the program image alone)
//
// The picture keeps the PNG's size. By default it takes the fewest planes
// (1, 2, 3, 4 or 8) that hold the PNG's colours exactly; a PNG of more
// colours is quantised (to 256 colours up to 320 x 200, to 16 above), or to
// what --planes allows. Lines are stored or run-length coded, by default
// whichever is smaller.
#include <png.h>
#include <setjmp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/carried/carried_file.h"
#include "tools/mkselfpic/program_image.h"
#include "tools/picgen/quantize.h"

namespace {

const char* usage =
    "usage: mkselfpic [--planes N] [--rle | --stored] [--dither] [--program SELFPIC] [--quiet] INPUT.png OUTPUT\n"
    "       mkselfpic --image-only [--planes N] [--rle | --stored] [--dither] [--quiet] INPUT.png IMAGE\n";

struct Options {
    int planes = 0;        // 0: the fewest that hold the colours
    int coding = 0;        // 0: the smaller, 1: stored, 2: run-length
    bool dither = false;
    bool image_only = false;
    bool quiet = false;    // no report of what was made
    std::string program;   // the selfpic executable; "": beside mkselfpic
    std::string input, output;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--planes" && i + 1 < argc) {
            const std::string n = argv[++i];
            if (n != "1" && n != "2" && n != "3" && n != "4" && n != "8") {
                error = "--planes takes 1, 2, 3, 4 or 8, not \"" + n + "\"";
                return false;
            }
            o.planes = n[0] - '0';
        } else if (a == "--rle" || a == "--stored") {
            const int coding = a == "--rle" ? 2 : 1;
            if (o.coding && o.coding != coding) {
                error = "--rle and --stored exclude each other";
                return false;
            }
            o.coding = coding;
        } else if (a == "--dither") {
            o.dither = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--image-only") {
            o.image_only = true;
        } else if (a == "--program" && i + 1 < argc) {
            o.program = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        error = "needs an input PNG and an output file";
        return false;
    }
    o.input = files[0];
    o.output = files[1];
    return true;
}

// An indexed PNG's palette, in its order; 0 entries for other PNGs.
int png_palette(const std::string& path, uint8_t (*palette)[3]) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    int count = 0;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_colorp colours = nullptr;
        int n = 0;
        if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &colours, &n) &&
            n <= 256) {
            for (int i = 0; i < n; ++i) {
                palette[i][0] = colours[i].red;
                palette[i][1] = colours[i].green;
                palette[i][2] = colours[i].blue;
            }
            count = n;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return count;
}

struct Rgb {
    uint8_t r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

int brightness(const uint8_t* c) { return 30 * c[0] + 59 * c[1] + 11 * c[2]; }

// The picture from the PNG's pixels: its own colours when they fit the
// planes, else quantised.
void make_picture(const std::vector<uint8_t>& rgba, int width, int height, const Options& o,
                  mkselfpic::Picture& picture) {
    std::map<Rgb, int> colours;
    for (size_t i = 0; i < rgba.size() && colours.size() <= 256; i += 4) colours[{rgba[i], rgba[i + 1], rgba[i + 2]}] = 0;
    // An indexed PNG keeps its palette's order: each colour takes the first
    // entry that has it, and the picture needs as many entries as the
    // highest one used.
    uint8_t png_colours[256][3];
    const int entries = png_palette(o.input, png_colours);
    int count = int(colours.size());
    bool in_png_order = entries > 0 && count <= 256;
    if (in_png_order) {
        int highest = -1;
        for (auto& [c, n] : colours) {
            n = -1;
            for (int i = 0; i < entries && n < 0; ++i)
                if (png_colours[i][0] == c.r && png_colours[i][1] == c.g && png_colours[i][2] == c.b) n = i;
            highest = std::max(highest, n);
            if (n < 0) in_png_order = false;
        }
        if (in_png_order) count = highest + 1;
    }
    int planes = o.planes;
    if (!planes) {
        for (int p : {1, 2, 3, 4, 8})
            if (count <= 1 << p) {
                planes = p;
                break;
            }
        if (!planes) planes = width * height <= 320 * 200 ? 8 : 4;
    }
    picture.width = width;
    picture.height = height;
    picture.planes = planes;
    picture.pixels.assign(size_t(width) * height, 0);
    const int room = 1 << planes;
    if (in_png_order && count <= room) {
        for (int i = 0; i < count; ++i) std::memcpy(picture.palette[i], png_colours[i], 3);
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = uint8_t(colours[{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]}]);
        return;
    }
    if (count <= room) {
        // Exactly the PNG's colours, from dark to light, so a two-colour
        // picture's lit colour is the lighter one.
        std::vector<Rgb> order;
        for (auto& [c, n] : colours) order.push_back(c);
        std::stable_sort(order.begin(), order.end(), [](const Rgb& a, const Rgb& b) {
            const uint8_t x[3] = {a.r, a.g, a.b}, y[3] = {b.r, b.g, b.b};
            return brightness(x) < brightness(y);
        });
        for (size_t i = 0; i < order.size(); ++i) {
            colours[order[i]] = int(i);
            picture.palette[i][0] = order[i].r;
            picture.palette[i][1] = order[i].g;
            picture.palette[i][2] = order[i].b;
        }
        for (size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = uint8_t(colours[{rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]}]);
        return;
    }
    std::vector<picgen::Sample> samples(picture.pixels.size());
    for (size_t i = 0; i < samples.size(); ++i)
        for (int k = 0; k < 3; ++k) samples[i].c[k] = rgba[i * 4 + k] * 63.f / 255.f;
    uint8_t palette[256][3] = {};
    picgen::quantize_pixels(samples, width, height, room, o.dither ? 1.f : 0.f, palette, picture.pixels.data());
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) picture.palette[i][k] = uint8_t(palette[i][k] << 2 | palette[i][k] >> 4);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::fprintf(stderr, "mkselfpic: %s\n%s", error.c_str(), usage);
        return 1;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, o.input.c_str())) {
        std::fprintf(stderr, "mkselfpic: %s: %s\n", o.input.c_str(), png.message);
        return 1;
    }
    const int width = int(png.width), height = int(png.height);
    if (width < 1 || height < 1 || width > mkselfpic::max_side || height > mkselfpic::max_side) {
        png_image_free(&png);
        std::fprintf(stderr, "mkselfpic: %s: %d x %d pixels; a picture takes 1 to %d in each direction\n",
                     o.input.c_str(), width, height, mkselfpic::max_side);
        return 1;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "mkselfpic: %s: %s\n", o.input.c_str(), png.message);
        png_image_free(&png);
        return 1;
    }
    static mkselfpic::Picture picture;
    make_picture(rgba, width, height, o, picture);
    std::vector<uint8_t> image;
    if (o.coding) {
        image = mkselfpic::make_program_image(picture, o.coding == 2);
    } else {
        const std::vector<uint8_t> stored = mkselfpic::make_program_image(picture, false);
        const std::vector<uint8_t> coded = mkselfpic::make_program_image(picture, true);
        image = coded.size() < stored.size() ? coded : stored;
    }
    std::vector<uint8_t> out;
    if (o.image_only) {
        out = image;
    } else {
        const std::string program = o.program.empty() ? carried::own_dir() + "/selfpic" : o.program;
        std::vector<uint8_t> code;
        if (!carried::read_file(program, code) || code.empty()) {
            std::fprintf(stderr, "mkselfpic: cannot read the selfpic program %s (give it with --program)\n",
                         program.c_str());
            return 1;
        }
        out = carried::attach(code, image);
    }
    if (!carried::write_file(o.output, out, !o.image_only, error)) {
        std::fprintf(stderr, "mkselfpic: %s\n", error.c_str());
        return 1;
    }
    if (o.quiet) return 0;
    const std::string whole = mkselfpic::adapters_showing_whole(width, height, picture.planes);
    std::printf("%s: %d x %d, %d plane%s, %s; shows whole on %s\n", o.output.c_str(), width, height, picture.planes,
                picture.planes == 1 ? "" : "s", image.size() > 0x540 && image[0x13] == 2 ? "run-length coded" : "stored",
                whole.empty() ? "no adapter (it is cut at the screen's edges)" : whole.c_str());
    return 0;
}
