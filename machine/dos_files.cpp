// DOS files: handles map to host descriptors; names are opened by
// open_dos_name (dos_names.cpp).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/internal.h"

namespace pc {

namespace {

constexpr int max_handles = 20;
// The index is the DOS handle, the value the host's descriptor, and -1 a free slot. The first
// three are the host's standard streams.
int host_fd[max_handles] = {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

bool dos_is_directory(const char* name) {
    service();
    int fd;
    struct stat st;
    // The name is opened only to get its status, so the descriptor is closed again at once.
    if (open_dos_name(name, O_RDONLY, fd, st)) return false;
    close(fd);
    return S_ISDIR(st.st_mode);
}

uint16_t dos_open(const char* name, uint8_t mode, uint16_t& handle) {
    service();
    handle = 0;
    // Only the low two bits choose the access; the value 3 opens for reading.
    int flags = (mode & 3) == open_write ? O_WRONLY : (mode & 3) == open_read_write ? O_RDWR : O_RDONLY;
    int fd;
    struct stat st;
    if (uint16_t e = open_dos_name(name, flags, fd, st)) return e;
    // The search starts at 5, as DOS keeps handles 0 to 4 for its standard devices.
    int slot = 5;
    while (slot < max_handles && host_fd[slot] >= 0) ++slot;
    // The host file is already open here, so both refusals must close it. A directory gives error
    // 5 even when the table is full, which alone gives 4.
    if (S_ISDIR(st.st_mode) || slot == max_handles) {
        close(fd);
        return S_ISDIR(st.st_mode) ? 5 : 4;
    }
    host_fd[slot] = fd;
    handle = uint16_t(slot);
    return 0;
}

uint16_t dos_close(uint16_t handle) {
    service();
    if (handle >= max_handles || host_fd[handle] < 0) return 6;
    // The host's own standard streams stay open, because write_host_stream still writes to them;
    // only the DOS handle goes.
    if (handle > 2) ::close(host_fd[handle]);
    host_fd[handle] = -1;
    return 0;
}

uint16_t console_read(void* buffer, uint16_t count, uint16_t& got);

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got) {
    service();
    got = 0;
    // Handle 0 reads the machine's keyboard, not the host's standard input.
    if (handle == 0) return console_read(buffer, count, got);
    if (handle >= max_handles || host_fd[handle] < 0 || handle <= 2) return 6;
    ssize_t n = ::read(host_fd[handle], buffer, count);
    if (n < 0) return 5;
    got = uint16_t(n);
    return 0;
}

uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    service();
    done = 0;
    if (handle == 1 || handle == 2) {
        const char* p = static_cast<const char*>(buffer);
        // Standard output and error both appear on the machine's screen; a headless run also sends
        // them to the matching host stream.
        for (uint16_t i = 0; i < count; ++i) tty_write(uint8_t(p[i]));
        if (shared_state->headless) write_host_stream(handle, p, count);
        done = count;
        return 0;
    }
    if (handle >= max_handles || host_fd[handle] < 0) return 6;
    ssize_t n = ::write(host_fd[handle], buffer, count);
    if (n < 0) return 5;
    done = uint16_t(n);
    return 0;
}

uint16_t dos_seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position) {
    service();
    position = 0;
    if (handle >= max_handles || host_fd[handle] < 0 || handle <= 2) return 6;
    if (method > 2) return 1;
    off_t r = ::lseek(host_fd[handle], offset, method == 0 ? SEEK_SET : method == 1 ? SEEK_CUR : SEEK_END);
    // 19h is the DOS seek error, given for instance when the target lies before the start of the
    // file.
    if (r < 0) return 0x19;
    position = uint32_t(r);
    return 0;
}

void close_all_files() {
    // Covers the slots dos_open fills and leaves the standard handles alone.
    for (int i = 5; i < max_handles; ++i)
        if (host_fd[i] >= 0) {
            ::close(host_fd[i]);
            host_fd[i] = -1;
        }
}

}  // namespace pc
