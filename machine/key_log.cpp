// The key-read log of the latency benchmark (tools/idle_cpu.sh): when
// PCMACHINE_KEY_LOG names a file, every key the program takes from the BIOS
// keyboard buffer adds a line "HOST_MONOTONIC_NS CODE" to it, so that the
// time from a key pressed in the window to the program's read can be
// measured from outside. Without the variable nothing is written.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "machine/internal.h"
#include "machine/timebase.h"

namespace pc {

void log_key_read(uint16_t code) {
    static int fd = -2;
    if (fd == -2) {
        const char* path = std::getenv("PCMACHINE_KEY_LOG");
        fd = path && *path ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    }
    if (fd < 0) return;
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%lld %04x\n", static_cast<long long>(host_clock_ns()), code);
    if (n > 0 && write(fd, line, size_t(n)) < 0) fd = -1;
}

}  // namespace pc
