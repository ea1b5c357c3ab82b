// The terminal loop: keys are read as they come (a lone Esc waits briefly
// for the rest of a sequence), the screen is looked at about 30 times a
// second and only what changed is sent, in one write. A still screen sends
// nothing; a graphics picture is made again only when what it is made from
// (video memory, the registers, the DAC) changed.
#include "host/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/screen_change.h"
#include "host/speaker.h"
#include "host/term_keys.h"
#include "host/term_render.h"
#include "host/term_screen.h"
#include "machine/render.h"
#include "machine/timebase.h"

namespace pc::host {

namespace {

constexpr uint64_t frame_ns = 33'333'333;        // at most 30 frames a second
constexpr uint64_t bell_gap_ns = 250'000'000;    // one bell for a burst of tones

// Alternate screen, cursor hidden, no autowrap, application keypad, a clean page.
const char take_sequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b=\x1b[0m\x1b[2J";
// Colours, cursor (shown, the terminal's own shape), wrap, numeric keypad, main screen.
const char give_back_sequence[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h\x1b>\x1b[?1049l";

volatile sig_atomic_t taken = 0;
volatile sig_atomic_t resized = 1;
termios saved_termios;
int held_messages = -1;   // where standard error goes while the terminal is taken
int real_stderr = -1;

const int given_back_on[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[sizeof given_back_on / sizeof given_back_on[0]];

uint64_t host_ns() { return uint64_t(host_clock_ns()); }

bool write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= size_t(w);
        } else if (w < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (!(w < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

// Gives the terminal back, then lets pcrun's own handler (or the default
// action) deal with the signal as if this one had not been there.
void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    terminal_give_back();
    for (size_t i = 0; i < sizeof given_back_on / sizeof given_back_on[0]; ++i)
        if (given_back_on[i] == sig) sigaction(sig, &previous[i], nullptr);
    raise(sig);  // delivered when this handler returns
    errno = saved_errno;
}

void on_resize(int) { resized = 1; }

void terminal_size(int& columns, int& rows) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        columns = ws.ws_col;
        rows = ws.ws_row;
    } else {
        columns = 80;
        rows = 24;
    }
    // A screen of any size draws; a huge one only costs more cells.
    if (columns > 1000) columns = 1000;
    if (rows > 500) rows = 500;
}

// Everything the loop keeps between frames, made once.
struct Display {
    TextView view;
    Frame frame;
    PictureScale scale;
    ScreenInputs picture;  // what the last graphics picture was made from
    bool picture_stale;    // text has been drawn over it since
    TermScreen next;
    TermShown shown;
    std::string out;
};

void push_key(SharedState& state, const TermKey& key) {
    ScanEntry scans[12];
    const int n = term_key_scans(key, scans);
    // A full queue drops the code, as a keyboard controller would.
    for (int i = 0; i < n; ++i) state.scan_queue.push(scans[i]);
}

}  // namespace

bool terminal_available(std::string& why_not) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why_not = "standard input and output are not a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term || std::strcmp(term, "dumb") == 0) {
        why_not = "the terminal cannot move its cursor (TERM is unset or dumb)";
        return false;
    }
    return true;
}

bool terminal_take(std::string& why_not) {
    if (taken) return true;
    if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) {
        why_not = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    termios raw = saved_termios;
    raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~tcflag_t(OPOST);
    raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~tcflag_t(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    held_messages = memfd_create("pcrun-messages", MFD_CLOEXEC);
    real_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (held_messages >= 0 && real_stderr >= 0) {
        dup2(held_messages, STDERR_FILENO);  // the copy on 2 stays open in the programs
    } else {
        if (held_messages >= 0) close(held_messages);
        if (real_stderr >= 0) close(real_stderr);
        held_messages = real_stderr = -1;
    }

    struct sigaction give_back{};
    give_back.sa_handler = on_fatal_signal;
    sigemptyset(&give_back.sa_mask);
    for (size_t i = 0; i < sizeof given_back_on / sizeof given_back_on[0]; ++i)
        sigaction(given_back_on[i], &give_back, &previous[i]);
    struct sigaction resize{};
    resize.sa_handler = on_resize;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);
    static bool at_exit = false;
    if (!at_exit) at_exit = std::atexit(terminal_give_back) == 0;

    taken = 1;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    write_all(STDOUT_FILENO, take_sequence, sizeof take_sequence - 1);
    return true;
}

void terminal_give_back() {
    if (!taken) return;
    taken = 0;
    write_all(STDOUT_FILENO, give_back_sequence, sizeof give_back_sequence - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_termios);
    if (held_messages >= 0 && real_stderr >= 0) {
        dup2(real_stderr, STDERR_FILENO);
        char buffer[4096];
        ssize_t n;
        off_t at = 0;
        while ((n = pread(held_messages, buffer, sizeof buffer, at)) > 0) {
            write_all(STDERR_FILENO, buffer, size_t(n));
            at += n;
        }
        close(held_messages);
        close(real_stderr);
        held_messages = real_stderr = -1;
    }
}

bool run_terminal(SharedState& state, const TerminalOptions& options, const std::function<bool()>& program_done) {
    Speaker speaker{};
    if (options.sound) open_speaker(speaker, state);
    std::unique_ptr<Display> d(new Display{});
    d->out.reserve(1 << 16);
    TermKeyParser keys;
    uint64_t next_frame = 0, escape_deadline = 0, last_bell = 0;
    uint32_t last_hz = 0;
    bool ended = false;

    while (!ended && !program_done()) {
        uint64_t now = host_ns();
        uint64_t until = next_frame;
        if (term_key_waiting(keys) && escape_deadline < until) until = escape_deadline;
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int wait_ms = until > now ? int((until - now + 999'999) / 1'000'000) : 0;
        if (poll(&in, 1, wait_ms) > 0) {
            uint8_t bytes[256];
            const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                ended = true;  // the terminal went away
                break;
            }
            TermKey key;
            for (ssize_t i = 0; i < n && !ended; ++i) {
                if (!term_key_byte(keys, bytes[i], key)) continue;
                if (key.kind == term_key_quit) ended = true;
                else push_key(state, key);
            }
            if (term_key_waiting(keys)) escape_deadline = host_ns() + uint64_t(lone_escape_ms) * 1'000'000;
        }
        now = host_ns();
        if (term_key_waiting(keys) && now >= escape_deadline) {
            TermKey key;
            if (term_key_timeout(keys, key)) push_key(state, key);
        }
        follow_music(speaker, state);
        if (options.sound && !speaker.device) {
            // No sound device: the terminal's bell for a tone that starts.
            const uint32_t hz = state.speaker_hz_now.load(std::memory_order_relaxed);
            if (hz && !last_hz && now - last_bell >= bell_gap_ns) {
                d->out += '\a';
                last_bell = now;
            }
            last_hz = hz;
        }
        if (now < next_frame) continue;
        next_frame = now + frame_ns;

        bool fresh = false;
        if (resized) {
            resized = 0;
            int columns, rows;
            terminal_size(columns, rows);
            if (columns != d->next.columns || rows != d->next.rows) {
                d->next.resize(columns, rows);
                d->shown.valid = false;
                fresh = true;
            }
        }
        if (read_text_view(state, d->view)) {
            text_cells(d->view, d->next);
            d->picture_stale = true;
        } else if (screen_changed(state, 0, d->picture) || d->picture_stale || fresh) {
            render_screen(state, 0, d->frame);
            picture_cells(d->frame, d->scale, d->next);
            d->picture_stale = false;
        }
        term_draw(d->shown, d->next, d->out);
        if (!d->out.empty()) {
            if (!write_all(STDOUT_FILENO, d->out.data(), d->out.size())) ended = true;
            d->out.clear();
        }
    }
    close_speaker(speaker);
    terminal_give_back();
    return ended;
}

}  // namespace pc::host
