/*
 * Waits for the run's first program and, at the end, kills and reaps whatever the run left behind.
 * adopt_run_processes comes first, so that orphans become children of this process. watch_child
 * then picks a descriptor for wait_child to sleep on, but only waitpid decides whether the child
 * has ended. The fallback pipe is shared by all watches in the process, so it is not closed with
 * one of them.
 */
#include "host/child_watch.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pc::host {

namespace {

int sigchld_pipe[2] = {-1, -1};

// Can interrupt any code, so errno is put back. The pipe is non-blocking: when it is full the byte
// is lost, but the pipe is readable then anyway.
void on_sigchld(int) {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(sigchld_pipe[1], &byte, 1);
    errno = saved;
}

// waitpid gives 0 while the child still runs; that and an error both count as not ended. A reaped
// child is not asked for again, as its pid no longer names it.
bool reap(ChildWatch& w) {
    if (w.ended) return true;
    int status;
    pid_t r;
    while ((r = waitpid(w.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r != w.pid) return false;
    w.ended = true;
    w.status = status;
    return true;
}

// The processes whose parent is this one (every thread's children).
std::vector<pid_t> own_children() {
    std::vector<pid_t> out;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return out;
    while (dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        char path[320];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/children", t->d_name);
        FILE* f = std::fopen(path, "r");
        if (!f) continue;
        long pid;
        while (std::fscanf(f, "%ld", &pid) == 1) out.push_back(pid_t(pid));
        std::fclose(f);
    }
    closedir(tasks);
    return out;
}

}  // namespace

void adopt_run_processes() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

bool watch_child(ChildWatch& w, pid_t pid) {
    w = ChildWatch{};
    w.pid = pid;
#ifdef SYS_pidfd_open
    w.fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (w.fd >= 0) return true;
#endif
    if (sigchld_pipe[0] < 0 && pipe2(sigchld_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    // A child that ended before the handler was in place is still found, since wait_child calls
    // reap before it sleeps.
    struct sigaction sa {};
    sa.sa_handler = on_sigchld;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, nullptr);
    w.fd = sigchld_pipe[0];
    return true;
}

bool wait_child(ChildWatch& w, uint64_t timeout_ns) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (reap(w)) return true;
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The unsigned arithmetic holds across a second's edge: from 1.9 s to 2.1 s it gives
        // 1,000,000,000 + 100,000,000 - 900,000,000 = 200,000,000 ns.
        const uint64_t spent = uint64_t(now.tv_sec - start.tv_sec) * 1'000'000'000 + uint64_t(now.tv_nsec) -
                               uint64_t(start.tv_nsec);
        if (timeout_ns != UINT64_MAX && spent >= timeout_ns) return false;
        pollfd p{w.fd, POLLIN, 0};
        timespec left{0, 0};
        const timespec* limit = nullptr;
        if (timeout_ns != UINT64_MAX) {
            const uint64_t rest = timeout_ns - spent;
            left = timespec{time_t(rest / 1'000'000'000), long(rest % 1'000'000'000)};
            limit = &left;
        }
        // A byte in the pipe says only that some child ended, so it is drained and reap asked
        // again; left there, it would make each later ppoll return at once.
        if (ppoll(&p, 1, limit, nullptr) > 0 && w.fd == sigchld_pipe[0]) {
            char drain[64];
            while (read(w.fd, drain, sizeof drain) > 0) {
            }
        }
    }
}

void end_run_processes(ChildWatch& w) {
    // What left the group came to this process when its parent ended
    // (adopt_run_processes); end it too, until no child is left. Killed
    // processes take a moment to end; two seconds is plenty.
    for (int round = 0; round < 2000; ++round) {
        kill(-w.pid, SIGKILL);
        for (pid_t c : own_children()) {
            kill(-c, SIGKILL);
            kill(c, SIGKILL);
        }
        for (;;) {
            int status;
            // Takes any child of this process, not just the first program; ECHILD, when none is
            // left, is the one way out before the rounds run out.
            const pid_t r = waitpid(-1, &status, WNOHANG);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 && errno == ECHILD) {
                if (w.fd >= 0 && w.fd != sigchld_pipe[0]) close(w.fd);
                w.fd = -1;
                return;
            }
            if (r <= 0) break;
            if (r == w.pid && !w.ended) {
                w.ended = true;
                w.status = status;
            }
        }
        timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace pc::host
