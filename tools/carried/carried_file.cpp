/*
 * Joins a program and a data block into one file image and finds the block again in such an image.
 * attach writes the trailer that split reads back from the file's end, so the two must agree on
 * its layout. Both work on bytes in memory, while read_file and write_file move whole files
 * between memory and disk.
 */
#include "tools/carried/carried_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/atomic_file.h"
#include "machine/pc.h"

namespace carried {

std::vector<uint8_t> attach(const std::vector<uint8_t>& program, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> out = program;
    out.insert(out.end(), block.begin(), block.end());
    const uint32_t n = uint32_t(block.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
    out.insert(out.end(), pc::carried_trailer_tag, pc::carried_trailer_tag + 8);
    return out;
}

bool split(const std::vector<uint8_t>& file, Parts& parts) {
    const size_t trailer = pc::carried_trailer_size;
    // The size test comes first, so the tag is not looked for in front of a short file's data.
    if (file.size() < trailer || std::memcmp(file.data() + file.size() - 8, pc::carried_trailer_tag, 8) != 0)
        return false;
    const uint8_t* t = file.data() + file.size() - trailer;
    const size_t length = size_t(t[0]) | size_t(t[1]) << 8 | size_t(t[2]) << 16 | size_t(t[3]) << 24;
    // A length of 0 counts as no block, so attaching an empty block gives a file that split
    // refuses.
    if (length == 0 || length > file.size() - trailer) return false;
    parts.program_size = file.size() - trailer - length;
    parts.block_size = length;
    return true;
}

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, bool executable, std::string& error) {
    pc::AtomicFile f;
    // The chain stops at the first failure; a failed chmod stores errno before yielding false, so
    // the message can tell the cause.
    const bool ok = pc::atomic_open(f, path) && pc::atomic_write(f, bytes.data(), bytes.size()) &&
                    (!executable || chmod(f.temp.c_str(), 0755) == 0 || (f.error = errno, false)) &&
                    pc::atomic_commit(f);
    if (!ok) {
        error = pc::atomic_failure(f);
        pc::atomic_abandon(f);
    }
    return ok;
}

std::string own_dir() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    // readlink does not terminate the string, hence the byte kept free in the buffer.
    self[n] = 0;
    const std::string d(self);
    return d.substr(0, d.rfind('/'));
}

}  // namespace carried
