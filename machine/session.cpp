// Making the shared machine state and joining it.
#include "machine/session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "machine/internal.h"
#include "machine/timebase.h"

namespace pc {

namespace {

int host_time_of_day() {
    std::time_t t = std::time(nullptr);
    std::tm local;
    localtime_r(&t, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Copied with memcpy because an offset may be odd, as 13h below is; the bytes land in host order.
void put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

// Sets S as soon as the mapping exists, because the BIOS and video calls further down work on the
// global state. Returns null if the memory cannot be made or mapped.
SharedState* create_machine(const RunConfig& config, int& fd) {
    // Without the close-on-exec flag the descriptor survives execv, which start_first_program
    // relies on.
    fd = memfd_create("pcmachine", 0);
    if (fd < 0) return nullptr;
    fchmod(fd, 0600);  // only the user who started the run
    // A new memory file is empty, and touching a mapping past its end raises SIGBUS.
    if (ftruncate(fd, sizeof(SharedState)) != 0) return nullptr;
    void* mem = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) return nullptr;
    S = new (mem) SharedState{};
    S->magic = state_magic;
    S->dac_log_fd = -1;
    S->version = state_version;
    S->headless = config.headless;
    S->virtual_time = config.virtual_time;
    S->record_audio = config.record_audio;
    std::snprintf(S->system_dir, sizeof S->system_dir, "%s", config.system_dir.c_str());
    S->real_base_ns = host_clock_ns();
    S->timeout_ns = config.timeout_ns;
    for (PitChannel& c : S->pit.ch) {
        c.access = 3;
        c.mode = 3;
    }
    S->vga.scan_lines_400 = 2;
    S->sound_card = config.sound_card;
    S->display = config.display;
    uint8_t* b = S->bda;
    put16(b + 0x10, 0x0021);
    put16(b + 0x13, 640);
    // Head and tail of the keyboard buffer are equal, so it starts empty; the buffer runs from 1Eh
    // up to 3Eh.
    put16(b + 0x1A, 0x1E);
    put16(b + 0x1C, 0x1E);
    put16(b + 0x80, 0x1E);
    put16(b + 0x82, 0x3E);
    S->bda[0x17] = 0x20;  // Num Lock on, as most BIOSes start
    int seconds = config.clock_seconds >= 0 ? config.clock_seconds : host_time_of_day();
    // Rounded up, so that reading the clock back gives the second set.
    uint64_t ticks = (uint64_t(seconds) * 1193182 + 65535) / 65536;
    // Second 1 gives 19 ticks, which is 1.04 s; rounding down would give 18, or 0.99 s, and read
    // back as second 0.
    bios_set_ticks(uint32_t(ticks));

    bool saved = P.interrupts_on;
    P.interrupts_on = false;
    video_set_mode(adapter().monochrome ? 7 : 3);
    P.interrupts_on = saved;
    S->dac_log_fd = config.dac_log_fd;  // from here on, not the machine's own start
    // A shorter text is ignored and a longer one cut at 80 x 25 cells of two bytes. The cursor
    // goes to column 0 of the bottom row.
    if (config.text_screen.size() >= 4000) {
        std::memcpy(S->colour_text, config.text_screen.data(), 4000);
        S->bda[0x50] = 0;
        S->bda[0x51] = 24;
        sync_cursor_registers();
    }
    // Keys beyond the script's capacity are dropped; the length marks the end, as no terminator is
    // copied.
    size_t n = std::min(config.keys.size(), script_capacity);
    std::memcpy(S->script.text, config.keys.data(), n);
    S->script.length = uint32_t(n);
    S->script.active = n > 0;
    schedule_timer_from_now();
    return S;
}

// Maps the state that create_machine filled. The magic and version must match, since both sides
// rely on the same SharedState layout.
SharedState* attach_machine(int fd) {
    void* mem = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) return nullptr;
    S = static_cast<SharedState*>(mem);
    if (S->magic != state_magic || S->version != state_version) return nullptr;
    return S;
}

// The slot is filled before the fork, so name and tail are in shared memory when the child starts.
pid_t start_first_program(SharedState* state, int fd, const std::string& host_path, const std::string& tail) {
    ProcessSlot& slot = state->process[0];
    std::memset(&slot, 0, sizeof slot);
    std::snprintf(slot.name, sizeof slot.name, "%s", host_path.c_str());
    std::snprintf(slot.tail, sizeof slot.tail, "%s", tail.c_str());
    state->depth = 0;
    char value[16];
    std::snprintf(value, sizeof value, "%d", fd);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) {
        if (pid > 0) slot.host_pid = pid;
        return pid;
    }
    setpgid(0, 0);  // the run is one process group, ended together
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal does not cover a parent that ended before prctl ran; a changed parent pid
    // reveals that case.
    if (getppid() != parent) _exit(127);
    setenv(machine_fd_variable, value, 1);
    // The command tail is not an argument here; it travels in the process slot.
    char* argv[] = {const_cast<char*>(host_path.c_str()), nullptr};
    execv(host_path.c_str(), argv);
    std::fprintf(stderr, "pcrun: cannot start %s: %s\n", host_path.c_str(), std::strerror(errno));
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
}

}  // namespace pc
