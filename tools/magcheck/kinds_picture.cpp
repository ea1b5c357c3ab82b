// Picture files (glomba.043 and "Bild" entries): 10 bytes, a palette of 256
// six-bit entries and 320 x 200 pixels, as the shell reads them.
#include "magcheck.h"
#include "tools/png2pic/picture_file.h"

namespace magcheck {

namespace {
// The three parts add up to the full size: 10 + 768 + 64000 = 64778 bytes.
constexpr size_t palette_at = picture_file::header_size, palette_bytes = picture_file::palette_size;
constexpr size_t picture_bytes = picture_file::file_size;
}  // namespace

std::string check_picture(const std::string&, const std::string& host_path) {
    const long long size = file_size(host_path);
    std::string bytes;
    // Only the header and palette are read. A short file still gives fewer bytes here without an
    // error, so both size checks must stay ahead of the loop, which indexes the whole palette.
    if (size < 0 || !read_start(host_path, palette_at + palette_bytes, bytes)) return "cannot be read";
    if (size < (long long)picture_bytes)
        return "is " + std::to_string(size) + " bytes; a picture is " + std::to_string(picture_bytes) +
               " (the shell would stop with run-time error 100)";
    if (size > (long long)picture_bytes)
        return "is " + std::to_string(size) + " bytes; a picture is " + std::to_string(picture_bytes);
    // Three bytes make one entry, so a bad byte at i = 16 is reported as entry 5. Without the
    // uint8_t cast a 200 could be negative as a char and pass.
    for (size_t i = 0; i < palette_bytes; ++i)
        if (uint8_t(bytes[palette_at + i]) > 63)
            return "its palette entry " + std::to_string(i / 3) + " holds " +
                   std::to_string(uint8_t(bytes[palette_at + i])) + "; the DAC takes 0 to 63";
    return "";
}

}  // namespace magcheck
