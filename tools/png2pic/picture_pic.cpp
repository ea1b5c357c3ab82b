// Picture <-> the 64,778-byte picture file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/png2pic/picture_file.h"

namespace picture_file {

// Moves a Picture to and from disk as three blocks in a fixed order: 10 header bytes, 768 palette
// bytes and 64,000 pixel indices. The reader discards the header, then checks the total length and
// the palette range; the writer puts zeros in the header and repeats the same order. Both count
// bytes to detect failure.
bool read_pic(const std::string& path, Picture& picture, std::string& error) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot open: " + strerror(errno);
        return false;
    }
    uint8_t header[header_size];
    size_t got = fread(header, 1, header_size, f);
    got += fread(picture.palette, 1, palette_size, f);
    got += fread(picture.pixels, 1, pixel_count, f);
    fclose(f);
    // A short block leaves nothing for the later reads, so the sum is the real length of a short
    // file. Extra bytes are never read, so longer files pass.
    if (got != size_t(file_size)) {
        error = path + ": picture file is " + std::to_string(got) + " bytes, must be at least " +
                std::to_string(file_size);
        return false;
    }
    for (int i = 0; i < palette_size; ++i) {
        if (picture.palette[i] > 63) {
            error = path + ": palette byte " + std::to_string(i) + " is " + std::to_string(picture.palette[i]) +
                    ", DAC values go up to 63";
            return false;
        }
    }
    return true;
}

bool write_pic(const std::string& path, const Picture& picture, std::string& error) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot create: " + strerror(errno);
        return false;
    }
    const uint8_t header[header_size] = {};
    bool ok = fwrite(header, 1, header_size, f) == size_t(header_size) &&
              fwrite(picture.palette, 1, palette_size, f) == size_t(palette_size) &&
              fwrite(picture.pixels, 1, pixel_count, f) == size_t(pixel_count);
    // Closing flushes buffered data, so a full disk may show up only here.
    if (fclose(f) != 0) ok = false;
    if (!ok) {
        error = path + ": cannot write: " + strerror(errno);
        // A partly written file must not be left to pass for a picture.
        remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace picture_file
