/*
 * Turns a picture in memory into a PNG file through libpng. The arguments are checked before a
 * file is opened, then header, optional palette and rows go to the AtomicFile's stream, and only a
 * finished image is committed. Errors inside libpng jump back to one cleanup branch, which fills
 * in the failure text and abandons the output.
 */
#include "machine/png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>

#include "machine/atomic_file.h"

namespace pc {

bool write_png_file(const std::string& path, const PngPicture& picture, std::string& failure) {
    const bool indexed = picture.palette != nullptr;
    if (picture.width <= 0 || picture.height <= 0 || !picture.pixels ||
        (indexed && (picture.palette_size < 1 || picture.palette_size > 256))) {
        failure = "cannot write " + path + ": there is no picture";
        return false;
    }
    AtomicFile out;
    if (!atomic_open(out, path)) {
        failure = atomic_failure(out);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order matters: png_jmpbuf needs a valid png. setjmp first returns 0; a later libpng
    // error returns here with a nonzero value.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        // libpng stops here when a write fails (a full disk).
        png_destroy_write_struct(&png, &info);
        // Keeps an error already recorded, and falls back to EIO so that a reason is set even when
        // errno is 0.
        if (out.error == 0) out.error = errno ? errno : EIO;
        failure = atomic_failure(out);
        atomic_abandon(out);
        return false;
    }
    png_init_io(png, out.file);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        png_color colours[256];
        for (int i = 0; i < picture.palette_size; ++i)
            colours[i] = png_color{picture.palette[i][0], picture.palette[i][1], picture.palette[i][2]};
        // libpng takes its own copy, so colours may go out of scope before the header is written.
        png_set_PLTE(png, info, colours, picture.palette_size);
    }
    png_write_info(png, info);
    // Rows are packed without padding: 320 pixels take 320 bytes with a palette, 960 as RGB.
    const size_t row_bytes = size_t(picture.width) * (indexed ? 1 : 3);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.pixels + size_t(y) * row_bytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (!atomic_commit(out)) {
        failure = atomic_failure(out);
        return false;
    }
    return true;
}

}  // namespace pc
