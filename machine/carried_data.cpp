// The data block a program's own file carries after its code, found by the
// trailer at the file's end and mapped read-only once per process.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "machine/internal.h"
#include "machine/pc.h"

namespace pc {

namespace {

// Finds the data block appended to the running executable by reading the trailer at its end, and
// caches the answer, including a failed search, for later calls to carried_data.
CarriedData carried{nullptr, 0};
bool looked = false;

uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

CarriedData find_carried_data() {
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {nullptr, 0};
    CarriedData found{nullptr, 0};
    struct stat st;
    uint8_t trailer[carried_trailer_size];
    if (fstat(fd, &st) == 0 && st.st_size >= off_t(sizeof trailer) &&
        pread(fd, trailer, sizeof trailer, st.st_size - off_t(sizeof trailer)) == off_t(sizeof trailer) &&
        std::memcmp(trailer + 4, carried_trailer_tag, 8) == 0) {
        // The trailer starts with the block's length, low byte first, followed by the tag.
        const uint64_t length = get32(trailer);
        const uint64_t room = uint64_t(st.st_size) - sizeof trailer;
        if (length > 0 && length <= room) {
            // The whole file is mapped because a mapping must start on a page boundary and the
            // block need not. With 5000 bytes before the trailer and a length of 1200, the block
            // starts at 3800. The mapping outlives close.
            void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) found = {static_cast<const uint8_t*>(map) + (room - length), uint32_t(length)};
        }
    }
    close(fd);
    return found;
}

}  // namespace

CarriedData carried_data() {
    if (!looked) {
        carried = find_carried_data();
        looked = true;
    }
    return carried;
}

namespace testing {
// The pointer is kept, not copied, so the bytes must outlive their use.
void set_carried_data(const uint8_t* bytes, uint32_t size) {
    carried = {bytes, size};
    looked = true;
}
}  // namespace testing

}  // namespace pc
