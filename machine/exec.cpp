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

uint16_t check_program(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 2;
    if (!S_ISREG(st.st_mode)) return 5;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 5;
    unsigned char magic[4] = {0, 0, 0, 0};
    ssize_t n = ::read(fd, magic, 4);
    ::close(fd);
    if (n != 4 || std::memcmp(magic, "\x7f" "ELF", 4) != 0) return 11;
    if (access(path.c_str(), X_OK) != 0) return 5;
    return 0;
}

uint16_t dos_exec(const char* name, const char* tail) {
    service();
    if (loader_hook) return loader_hook(name ? name : "", tail ? tail : "");
    std::string path;
    if (uint16_t e = resolve_dos_name(name, path)) return e;
    if (uint16_t e = check_program(path)) return e;
    if (S->depth + 1 >= max_depth) return 8;

    ProcessSlot& child = S->process[S->depth + 1];
    std::memset(&child, 0, sizeof child);
    std::snprintf(child.name, sizeof child.name, "%s", name);
    std::snprintf(child.tail, sizeof child.tail, "%s", tail ? tail : "");
    ++S->depth;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        --S->depth;
        return (errno == ENOMEM || errno == EAGAIN) ? 8 : 5;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        _exit(127);
    }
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
    --S->depth;
    set_child_exit_code(uint8_t(code));
    S->retrace_spin_valid = 0;
    service();
    return 0;
}

}  // namespace pc
