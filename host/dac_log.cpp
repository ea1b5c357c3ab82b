#include "host/dac_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc::host {

namespace {
std::string temporary_name(const std::string& path) { return path + ".part"; }
}  // namespace

int open_dac_log(const std::string& path) {
    // Not close-on-exec: every program of the run appends to it.
    const int fd = open(temporary_name(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (fd < 0) std::fprintf(stderr, "pcrun: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return fd;
}

bool finish_dac_log(const std::string& path, int fd, const SharedState& state) {
    const bool written = !state.dac_log_failed;
    const int close_error = close(fd) == 0 ? 0 : errno;
    const std::string part = temporary_name(path);
    if (!written || close_error != 0 || rename(part.c_str(), path.c_str()) != 0) {
        const int e = !written ? ENOSPC : close_error ? close_error : errno;
        std::fprintf(stderr, "pcrun: cannot write %s: %s\n", path.c_str(), std::strerror(e));
        unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace pc::host
