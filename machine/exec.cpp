// The program loader: a DOS program of the set is a native executable; it
// runs as a child process on the same machine while its parent waits.
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/internal.h"
#include "machine/loader.h"

namespace pc {

LoaderHook loader_hook;

namespace {

// 0 when the open file `fd` is a program the machine can run, else the DOS
// error code.
uint16_t check_open_program(int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return 5;
    unsigned char magic[4] = {0, 0, 0, 0};
    if (pread(fd, magic, 4, 0) != 4 || std::memcmp(magic, "\x7f" "ELF", 4) != 0) return 11;
    if (faccessat(fd, "", X_OK, AT_EMPTY_PATH) != 0) return 5;
    return 0;
}

}  // namespace

uint16_t check_program(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? 2 : 5;
    struct stat st;
    uint16_t error = fstat(fd, &st) == 0 ? check_open_program(fd, st) : 5;
    ::close(fd);
    return error;
}

uint16_t dos_exec(const char* name, const char* tail) {
    service();
    if (loader_hook) return loader_hook(name ? name : "", tail ? tail : "");
    // The file checked is the file run: it is started from its descriptor.
    int fd;
    struct stat st;
    if (uint16_t e = open_dos_name(name, O_RDONLY, fd, st)) return e;
    uint16_t error = check_open_program(fd, st);
    if (!error && shared_state->depth + 1 >= max_depth) error = 8;
    if (error) {
        ::close(fd);
        return error;
    }

    ProcessSlot& child = shared_state->process[shared_state->depth + 1];
    std::memset(&child, 0, sizeof child);
    std::snprintf(child.name, sizeof child.name, "%s", name);
    std::snprintf(child.tail, sizeof child.tail, "%s", tail ? tail : "");
    ++shared_state->depth;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        int fork_error = errno;
        ::close(fd);
        --shared_state->depth;
        return (fork_error == ENOMEM || fork_error == EAGAIN) ? 8 : 5;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        char* argv[] = {child.name, nullptr};
        fexecve(fd, argv, environ);
        _exit(127);
    }
    ::close(fd);
    child.host_pid = pid;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    int code;
    if (WIFEXITED(status)) {
        code = WEXITSTATUS(status);
    } else {
        code = 255;
        char msg[200];
        int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        int n = std::snprintf(msg, sizeof msg, "pcrun: %s ended by signal %d (%s)\n", name, sig, strsignal(sig));
        write_host_stream(2, msg, size_t(n));
    }
    --shared_state->depth;
    set_child_exit_code(uint8_t(code));
    shared_state->retrace_spin_valid = 0;
    service();
    return 0;
}

}  // namespace pc
