// libFuzzer target over png2pic's PNG reader, the way an editor's file
// reaches it. Each input is read twice as a PNG file: as it is, and with
// the checksum of every whole chunk made right, so that mutated chunks get
// past libpng's CRC check into the header, palette and pixel handling.
// read_png either gives a picture or fails with a message that names the
// file. A picture it gives, written with write_png and read back, must come
// back the same. The same bytes also go through read_pic.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/png2pic/picture_file.h"

namespace {

pc::testing::TempDir& folder() {
    static pc::testing::TempDir dir("png2pic-fuzz");  // removed when the run ends
    return dir;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "png2pic_fuzz: %s\n", what);
    std::abort();
}

uint32_t big_endian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Each chunk after the signature that is whole gets its right CRC.
std::string with_right_checksums(std::string bytes) {
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        auto* p = reinterpret_cast<uint8_t*>(&bytes[at]);
        uint32_t length = big_endian(p);
        if (length > bytes.size() - at - 12) break;
        uint32_t crc = uint32_t(crc32(0, p + 4, 4 + length));
        uint8_t* end = p + 8 + length;
        end[0] = uint8_t(crc >> 24);
        end[1] = uint8_t(crc >> 16);
        end[2] = uint8_t(crc >> 8);
        end[3] = uint8_t(crc);
        at += 12 + length;
    }
    return bytes;
}

picture_file::Picture picture, again;

void read_as_png(const std::string& bytes) {
    const std::string path = folder().write("in.png", bytes);
    std::string error;
    if (!picture_file::read_png(path, picture, error)) {
        check(error.rfind(path + ": ", 0) == 0, "error without the file's name");
        return;
    }
    for (uint8_t v : picture.palette) check(v <= 63, "palette value past 63");
    const std::string out = folder().file("out.png");
    check(picture_file::write_png(out, picture, error), "picture does not write");
    check(picture_file::read_png(out, again, error), "written picture does not read back");
    check(std::memcmp(picture.palette, again.palette, sizeof picture.palette) == 0, "palette changed");
    check(std::memcmp(picture.pixels, again.pixels, sizeof picture.pixels) == 0, "pixels changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    read_as_png(bytes);
    std::string fixed = with_right_checksums(bytes);
    if (fixed != bytes) read_as_png(fixed);

    std::string error;
    const std::string path = folder().write("in.pic", bytes);
    if (!picture_file::read_pic(path, picture, error)) check(error.rfind(path + ": ", 0) == 0, "pic error without name");
    return 0;
}
