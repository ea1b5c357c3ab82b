// Indexed PNG reading and writing with libpng.
#include "tools/flimake/png_frames.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace flimake {

namespace {

struct File {
    FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

bool read_indexed_png(const std::string& path, Picture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a readable PNG (" + image.message + ")";
        return false;
    }
    if (!(image.format & PNG_FORMAT_FLAG_COLORMAP)) {
        png_image_free(&image);
        error = path + ": not an indexed-colour PNG";
        return false;
    }
    if (image.width != width || image.height != height) {
        png_image_free(&image);
        error = path + ": is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                ", not 320x200";
        return false;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    uint8_t colormap[256 * 3] = {};
    if (!png_image_finish_read(&image, nullptr, picture.pixels, width, colormap)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    for (int i = 0; i < palette_bytes; ++i) picture.palette[i] = dac_from_8bit(colormap[i]);
    return true;
}

bool write_indexed_png(const std::string& path, const Picture& picture, std::string& error) {
    File file{std::fopen(path.c_str(), "wb")};
    if (!file.f) {
        error = path + ": cannot be written";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": PNG write failed";
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].red = dac_to_8bit(picture.palette[3 * i]);
        colours[i].green = dac_to_8bit(picture.palette[3 * i + 1]);
        colours[i].blue = dac_to_8bit(picture.palette[3 * i + 2]);
    }
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, picture.pixels + y * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool read_rgb_png(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a readable PNG";
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    w = int(image.width);
    h = int(image.height);
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

std::vector<uint8_t> rgb_of(const Picture& picture) {
    std::vector<uint8_t> rgb(pixel_count * 3);
    for (int i = 0; i < pixel_count; ++i)
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = dac_to_8bit(picture.palette[3 * picture.pixels[i] + c]);
    return rgb;
}

}  // namespace flimake
