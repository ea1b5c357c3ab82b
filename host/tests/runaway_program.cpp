// A program that does not end by itself, for the limits pcrun keeps. The
// first word of its command tail says how it runs on:
//   spin       never calls the machine again
//   calls      calls the machine in a loop without letting machine time pass
//   escape F   starts a process that leaves the run's process group and
//              spins (its pid written to file F), then waits on for ever
//              in machine time: under --virtual-time the run's limit comes
//              only once the file is written, however busy the host
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "machine/pc.h"

namespace {

[[noreturn]] void spin() {
    volatile unsigned long n = 0;
    for (;;) n = n + 1;
}

}  // namespace

int dos_main() {
    const char* tail = pc::dos_command_tail();
    if (std::strncmp(tail, "spin", 4) == 0) spin();
    if (std::strncmp(tail, "calls", 5) == 0) {
        for (;;) {
            uint8_t row, column;
            pc::video_get_cursor(row, column);
        }
    }
    if (std::strncmp(tail, "escape ", 7) == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            setsid();
            spin();
        }
        if (FILE* f = std::fopen(tail + 7, "w")) {
            std::fprintf(f, "%d\n", int(pid));
            std::fclose(f);
        }
        for (;;) pc::bios_wait_us(10'000);
    }
    return 1;
}
