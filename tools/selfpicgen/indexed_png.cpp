// Indexed PNG of exactly 640 x 480 with at most 16 palette entries, through libpng.
#include "tools/selfpicgen/indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "machine/png_write.h"

namespace selfpicgen {

namespace {

// Reads and writes pictures of one fixed size whose indices fit in four bits. The reader checks
// size, colour type and palette length before it touches the picture, then decodes straight into
// it and checks every pixel against the palette. libpng errors reach it through an ErrorSink and a
// longjmp, and each way out frees the libpng structs and closes the file. The writer only
// describes the picture to pc::write_png_file.
struct ErrorSink {
    char message[256];
};

// Must not return to libpng; the text is saved first because the code after the jump puts it in
// the error.
void on_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    std::snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

}  // namespace

bool read_indexed_png(const std::string& path, IndexedPicture& picture, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open";
        return false;
    }
    ErrorSink sink{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, on_error, on_warning);
    png_infop info = png_create_info_struct(png);
    static png_bytep rows[height];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        error = path + ": broken PNG: " + sink.message;
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    const bool right_size = png_get_image_width(png, info) == width && png_get_image_height(png, info) == height;
    png_colorp colours = nullptr;
    int count = 0;
    // The order matters: count is filled in by png_get_PLTE, so it can be compared only after that
    // call.
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                         png_get_PLTE(png, info, &colours, &count) && count <= 16;
    if (!right_size || !indexed) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        error = path + ": must be an indexed PNG of 640x480 with at most 16 colours";
        return false;
    }
    // Entries beyond the PNG's own colours stay black.
    std::memset(picture.palette, 0, sizeof picture.palette);
    for (int i = 0; i < count; ++i) {
        picture.palette[i][0] = colours[i].red;
        picture.palette[i][1] = colours[i].green;
        picture.palette[i][2] = colours[i].blue;
    }
    png_set_packing(png);
    // For an interlaced PNG this lets png_read_image run all the passes itself.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    for (int y = 0; y < height; ++y) rows[y] = picture.pixels[y];
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // The PNG's bit depth may allow larger indices than its palette has entries: at 8 bits a pixel
    // can hold 200 with only 16 colours. On this failure the picture has already been overwritten.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (picture.pixels[y][x] >= count) {
                error = path + ": a pixel uses an index outside the palette";
                return false;
            }
    return true;
}

bool write_indexed_png(const std::string& path, const IndexedPicture& picture, std::string& error) {
    pc::PngPicture png;
    png.width = width;
    png.height = height;
    png.pixels = &picture.pixels[0][0];
    png.palette = picture.palette;
    // All 16 entries are written, even if the picture was read from a PNG with fewer.
    png.palette_size = 16;
    return pc::write_png_file(path, png, error);
}

}  // namespace selfpicgen
