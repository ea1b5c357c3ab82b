#include "host/dac_log.h"

#include <errno.h>
#include <fcntl.h>

#include <cstdio>

namespace pc::host {

int open_dac_log(AtomicFile& log, const std::string& path, std::string& failure) {
    if (!atomic_open(log, path)) {
        failure = atomic_failure(log);
        return -1;
    }
    // Inherited by every program of the run, which all write at its one offset.
    const int fd = fileno(log.file);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) & ~FD_CLOEXEC);
    return fd;
}

bool finish_dac_log(AtomicFile& log, const SharedState& state, std::string& failure) {
    if (state.dac_log_failed && log.error == 0) log.error = ENOSPC;
    if (log.error == 0 && atomic_commit(log)) return true;
    failure = atomic_failure(log);
    atomic_abandon(log);
    return false;
}

}  // namespace pc::host
