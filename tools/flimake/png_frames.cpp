// Indexed PNG reading and writing with libpng.
#include "tools/flimake/png_frames.h"

#include <png.h>

#include <cstring>


namespace flimake {

// Moves pictures between PNG files and the 320 x 200 indexed form, and expands either to plain
// RGB. Both readers use libpng's simplified interface in the same order: begin reads the header,
// then the wanted output format is set, then finish decodes into the caller's memory. Palettes are
// cut to DAC values on reading, and rgb_of widens them again.
bool read_indexed_png(const std::string& path, Picture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": not a readable PNG (" + image.message + ")";
        return false;
    }
    // Must be tested before image.format is overwritten below: until then it describes the file
    // itself.
    if (!(image.format & PNG_FORMAT_FLAG_COLORMAP)) {
        png_image_free(&image);
        error = path + ": not an indexed-colour PNG";
        return false;
    }
    if (image.width != width || image.height != height) {
        // A successful begin leaves libpng holding memory, so leaving before finish has to release
        // it.
        png_image_free(&image);
        error = path + ": is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                ", not 320x200";
        return false;
    }
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // Zeroed because a file may define fewer than 256 colours; the entries it lacks stay black.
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
    return picture_file::write_png(path, picture, error);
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
    // PNG_IMAGE_SIZE goes by the format set above, here three bytes a pixel.
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// A pixel of index 5 takes palette bytes 15 to 17; a DAC value of 32 becomes 130 and 63 becomes
// 255.
std::vector<uint8_t> rgb_of(const Picture& picture) {
    std::vector<uint8_t> rgb(pixel_count * 3);
    for (int i = 0; i < pixel_count; ++i)
        for (int c = 0; c < 3; ++c) rgb[3 * i + c] = dac_to_8bit(picture.palette[3 * picture.pixels[i] + c]);
    return rgb;
}

}  // namespace flimake
