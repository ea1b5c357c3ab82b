// Indexed PNG <-> Picture through libpng. Only palette PNGs of exactly
// 320 x 200 are taken: a picture file has no room for anything else, and a
// silent conversion of a true-colour image would hide the editor's mistake.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "machine/png_write.h"
#include "tools/png2pic/picture_file.h"

namespace picture_file {

namespace {

// Converts between a Picture and an indexed PNG, with libpng doing the decoding and
// pc::write_png_file the encoding. read_png tests the signature, then the size and colour type,
// and only then fills the picture, reducing the palette to 6 bits and unpacking the indices to
// bytes. A libpng failure goes through on_png_error, which leaves its text in the ErrorSink and
// jumps back into read_png. write_png widens the palette again and hands the pixels over as they
// are.
const char* colour_type_name(int type) {
    switch (type) {
        case PNG_COLOR_TYPE_GRAY: return "greyscale";
        case PNG_COLOR_TYPE_GRAY_ALPHA: return "greyscale with alpha";
        case PNG_COLOR_TYPE_RGB: return "RGB";
        case PNG_COLOR_TYPE_RGB_ALPHA: return "RGBA";
        case PNG_COLOR_TYPE_PALETTE: return "indexed";
    }
    return "unknown";
}

// libpng reports through callbacks; keep its message for our error text.
struct ErrorSink {
    char message[256];
};

// libpng does not allow an error handler to return, so this jumps to the setjmp in read_png. The
// message is copied first, cut to 255 characters if longer.
void on_png_error(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing its warnings on stderr.
void on_png_warning(png_structp, png_const_charp) {}

// Closes the file on every return from read_png, including the one after a longjmp, which lands in
// that same function.
struct File {
    FILE* f = nullptr;
    ~File() {
        if (f) fclose(f);
    }
};

}  // namespace

bool read_png(const std::string& path, Picture& picture, std::string& error) {
    File file;
    file.f = fopen(path.c_str(), "rb");
    if (!file.f) {
        error = path + ": cannot open: " + strerror(errno);
        return false;
    }
    uint8_t signature[8];
    if (fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        error = path + ": not a PNG file";
        return false;
    }

    ErrorSink sink{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures: the read struct itself or the info struct made from it.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = path + ": out of memory";
        return false;
    }
    // Rows are read into this table, so it must outlive a longjmp from libpng.
    static png_bytep rows[height];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": broken PNG: " + sink.message;
        return false;
    }
    png_init_io(png, file.f);
    // The signature check has already consumed these 8 bytes, so libpng must be told not to expect
    // them.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info);
    if (w != width || h != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": picture is " + std::to_string(w) + "x" + std::to_string(h) + ", must be 320x200";
        return false;
    }
    if (type != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": colour type is " + colour_type_name(type) +
                ", must be indexed (a palette PNG of at most 256 colours)";
        return false;
    }

    // A PNG may have fewer than 256 colours; the entries it lacks stay black.
    memset(picture.palette, 0, sizeof picture.palette);
    png_colorp colours = nullptr;
    int colour_count = 0;
    if (png_get_PLTE(png, info, &colours, &colour_count)) {
        for (int i = 0; i < colour_count && i < 256; ++i) {
            picture.palette[i * 3 + 0] = dac_from_8bit(colours[i].red);
            picture.palette[i * 3 + 1] = dac_from_8bit(colours[i].green);
            picture.palette[i * 3 + 2] = dac_from_8bit(colours[i].blue);
        }
    }

    png_set_packing(png);  // 1, 2 and 4-bit indices become one byte each
    png_set_interlace_handling(png);
    // The transformations have to be requested before this call, which brings the row layout up to
    // date for them.
    png_read_update_info(png, info);
    // The rows point straight into the picture, so decoding needs no second copy.
    for (int y = 0; y < height; ++y) rows[y] = picture.pixels + y * width;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
    uint8_t colours[256][3];
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) colours[i][k] = dac_to_8bit(picture.palette[i * 3 + k]);
    pc::PngPicture png;
    png.width = width;
    png.height = height;
    png.pixels = picture.pixels;
    png.palette = colours;
    png.palette_size = 256;
    return pc::write_png_file(path, png, error);
}

}  // namespace picture_file
