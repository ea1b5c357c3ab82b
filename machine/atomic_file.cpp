/*
 * Bytes go to a temporary file beside the target, and the commit renames it over the target. The
 * first failure stays in `error`, so later writes are refused and the commit deletes the temporary
 * file instead. An empty `temp` means there is nothing to unlink.
 */
#include "machine/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace pc {

namespace {

void fail(AtomicFile& f) {
    // EIO stands in for a zero errno, so a failure always leaves `error` nonzero.
    if (f.error == 0) f.error = errno ? errno : EIO;
}

// New files get the usual permissions (mkstemp makes them private).
void usual_permissions(int fd) {
    // umask can only be read by setting it, hence the second call; mask 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool atomic_open(AtomicFile& f, const std::string& path) {
    // Must precede the reset, which would lose the old stream and temporary name.
    atomic_abandon(f);
    f = AtomicFile{};
    f.path = path;
    f.temp = path + ".XXXXXX";
    const int fd = mkostemp(f.temp.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(f);
        f.temp.clear();
        return false;
    }
    usual_permissions(fd);
    f.file = fdopen(fd, "w+b");
    if (!f.file) {
        fail(f);
        ::close(fd);
        unlink(f.temp.c_str());
        f.temp.clear();
        return false;
    }
    return true;
}

bool atomic_write(AtomicFile& f, const void* data, size_t n) {
    if (!f.file || f.error) return false;
    errno = 0;
    if (std::fwrite(data, 1, n, f.file) != n) {
        fail(f);
        return false;
    }
    return true;
}

bool atomic_commit(AtomicFile& f) {
    if (!f.file) return false;
    errno = 0;
    if (std::fflush(f.file) != 0) fail(f);
    errno = 0;
    // Closes even after a failed flush, since fclose releases the stream either way.
    if (std::fclose(f.file) != 0) fail(f);
    f.file = nullptr;
    if (!f.error && std::rename(f.temp.c_str(), f.path.c_str()) != 0) fail(f);
    if (f.error) {
        unlink(f.temp.c_str());
        f.temp.clear();
        return false;
    }
    f.temp.clear();
    return true;
}

void atomic_abandon(AtomicFile& f) {
    if (f.file) std::fclose(f.file);
    f.file = nullptr;
    if (!f.temp.empty()) unlink(f.temp.c_str());
    f.temp.clear();
}

std::string atomic_failure(const AtomicFile& f) {
    return "cannot write " + f.path + ": " + std::strerror(f.error ? f.error : EIO);
}

}  // namespace pc
