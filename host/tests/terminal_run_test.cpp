// pcrun --terminal on a pseudo terminal: whichever way the run ends (the
// program's end, its crash, a signal to pcrun, the quit key) the terminal
// gets back its modes and main screen, and the messages held during the
// run come after that.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

const std::string take = "\x1b[?1049h";
const std::string give_back = "\x1b[?1049l";

enum class Action { none, sigterm, quit_key };

struct PtyRun {
    std::string output;
    int status = -1;
    termios after{};
};

uint64_t now_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1'000'000;
}

// Runs pcrun --terminal with `tail` for the child program on a new
// pseudo terminal in ordinary cooked mode; once pcrun has taken the
// terminal, does `action`.
PtyRun run_in_pty(const std::string& tail, Action action, const termios& cooked) {
    PtyRun r;
    int master = -1;
    winsize size{25, 80, 0, 0};
    termios mode = cooked;
    const pid_t pid = forkpty(&master, nullptr, &mode, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // In a sanitizer build the crash must stay a crash, not a sanitizer's report.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan ? ":" : "") + "handle_segv=0").c_str(), 1);
        execl(BUILD_DIR "/pcrun", "pcrun", "--terminal", "--no-sound", CHILD_PROGRAM, tail.c_str(), nullptr);
        _exit(127);
    }
    EXPECT_GT(pid, 0);
    if (pid <= 0) return r;
    bool acted = action == Action::none;
    const uint64_t give_up = now_ms() + 120'000;  // only a stop for a hung run, however busy the machine
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // every holder of the terminal has closed it
            r.output.append(buffer, size_t(n));
        }
        if (!acted && r.output.find(take) != std::string::npos) {
            acted = true;
            if (action == Action::sigterm) kill(pid, SIGTERM);
            if (action == Action::quit_key) {
                EXPECT_EQ(write(master, "\x1c", 1), 1);
            }
        }
        if (now_ms() > give_up) {
            ADD_FAILURE() << "pcrun did not end";
            kill(pid, SIGKILL);
            break;
        }
    }
    tcgetattr(master, &r.after);
    waitpid(pid, &r.status, 0);
    close(master);
    return r;
}

TEST(TerminalRun, TheTerminalComesBackOnEveryWayOut) {
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_cflag = CS8 | CREAD;
    cooked.c_lflag = ISIG | ICANON | ECHO | ECHOE | IEXTEN;
    cfsetispeed(&cooked, B38400);
    cfsetospeed(&cooked, B38400);
    cooked.c_cc[VINTR] = 3;
    cooked.c_cc[VQUIT] = 0x1C;
    cooked.c_cc[VEOF] = 4;
    cooked.c_cc[VMIN] = 1;

    struct Case {
        const char* tail;
        Action action;
        int exit_code;        // -1: ended by a signal
        const char* message;  // on standard error, after the terminal is back
    };
    const Case cases[] = {
        {"7", Action::none, 7, nullptr},
        {"crash", Action::none, 255, "ended by signal 11"},
        {"wait", Action::sigterm, -1, nullptr},
        {"wait", Action::quit_key, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail + std::string(c.action == Action::sigterm ? " + SIGTERM" : c.action == Action::quit_key ? " + Ctrl+\\" : ""));
        const PtyRun r = run_in_pty(c.tail, c.action, cooked);
        if (c.exit_code >= 0) {
            ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
            EXPECT_EQ(WEXITSTATUS(r.status), c.exit_code);
        } else {
            ASSERT_TRUE(WIFSIGNALED(r.status));
            EXPECT_EQ(WTERMSIG(r.status), SIGTERM);
        }
        const size_t taken = r.output.find(take);
        const size_t back = r.output.rfind(give_back);
        ASSERT_NE(taken, std::string::npos);
        ASSERT_NE(back, std::string::npos);
        EXPECT_LT(taken, back);
        // Cursor shown, colours and wrap back, numeric keypad.
        const std::string restore = r.output.substr(0, back);
        EXPECT_NE(restore.rfind("\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b>"), std::string::npos);
        EXPECT_EQ(r.output.find(take, taken + 1), std::string::npos);
        EXPECT_EQ(r.after.c_lflag & (ICANON | ECHO | ISIG), cooked.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_EQ(r.after.c_iflag & (ICRNL | IXON), cooked.c_iflag & (ICRNL | IXON));
        EXPECT_EQ(r.after.c_oflag & OPOST, cooked.c_oflag & OPOST);
        if (c.message) {
            const size_t m = r.output.find(c.message);
            EXPECT_NE(m, std::string::npos) << r.output.substr(back);
            EXPECT_GT(m, back);
        }
    }
}

}  // namespace
