// main() of every program of the set: join the machine that started it,
// or, when started straight from a terminal, let pcrun make one.
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "machine/internal.h"
#include "machine/session.h"

namespace {

// On success this never returns, because pcrun replaces the process; a return value of 1 means
// that no pcrun could be started.
int start_under_pcrun(int argc, char** argv) {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::fprintf(stderr, "%s: cannot find its own executable\n", argv[0]);
        return 1;
    }
    self[n] = 0;
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    // For /opt/pc/edit this tries /opt/pc/pcrun, then /opt/pc/../pcrun, then the built-in path.
    std::vector<std::string> candidates = {dir + "/pcrun", dir + "/../pcrun", PCRUN_PATH};
    for (const std::string& pcrun : candidates) {
        if (access(pcrun.c_str(), X_OK) != 0) continue;
        std::vector<char*> args;
        args.push_back(const_cast<char*>(pcrun.c_str()));
        // pcrun gets the full path of this program as its first argument, followed by the user's
        // own arguments.
        args.push_back(self);
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        // execv comes back only when it fails; the loop then goes on to the next candidate.
        execv(pcrun.c_str(), args.data());
    }
    std::fprintf(stderr, "%s: needs pcrun (the virtual PC) beside it or at %s\n", argv[0], PCRUN_PATH);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* fd = std::getenv(pc::machine_fd_variable);
    if (!fd) return start_under_pcrun(argc, argv);
    if (!pc::attach_machine(std::atoi(fd))) {
        std::fprintf(stderr, "%s: the machine could not be joined\n", argv[0]);
        return 1;
    }
    // Must follow attach_machine, since the command tail is read from shared_state, in the process
    // entry at the current depth.
    pc::dos_init_process(pc::shared_state->process[pc::shared_state->depth].tail);
    int code = dos_main();
    pc::terminate_process(code);
}
