// pcrun: makes a virtual PC, starts a program on it and ends with its exit
// code. With a window it shows the monitor and takes the keyboard; with
// --headless it runs without one, for tests and archiving.
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/window.h"
#include "machine/audio.h"
#include "machine/music_render.h"
#include "machine/render.h"
#include "machine/session.h"

namespace {

const char* help_text =
    "usage: pcrun [options] PROGRAM [TAIL...]\n"
    "\n"
    "Makes a virtual PC (VGA, BIOS, DOS), starts PROGRAM on it and ends with\n"
    "its exit code. TAIL words are joined by blanks into the command tail.\n"
    "\n"
    "options:\n"
    "  --headless           no window and no sound device\n"
    "  --virtual-time       machine time advances only through what the program\n"
    "                       does (delays, retrace waits, polls): deterministic\n"
    "  --clock HH:MM:SS     time of day at start (default: the host's)\n"
    "  --keys FILE          a key script (below)\n"
    "  --snapshot FILE      PNG of what the monitor shows at the end\n"
    "  --dump-text FILE     raw text memory of the rows on screen at the end\n"
    "  --timeout SECONDS    of machine time; then stop and exit with 124\n"
    "  --record-audio FILE  WAV (44.1 kHz, 16-bit) of the sound output\n"
    "  --text-screen FILE   start with this 80x25 text memory (4000 bytes) on\n"
    "                       screen, cursor at column 1 of row 25\n"
    "  --sound-card CARD    the machine's sound card at 220h, IRQ 5, DMA 1: sb16\n"
    "                       (default), sbpro, sb20, sb10, gus or none\n"
    "  --fullscreen         start the window in fullscreen\n"
    "  --integer-scale      whole-number scaling with black borders in the window\n"
    "  --no-sound           window without sound\n"
    "  --help               this text\n"
    "\n"
    "Key scripts: plain characters are typed as their keys (line ends in the\n"
    "file are ignored); named keys in braces: {Esc} {Enter} {Space} {Tab}\n"
    "{Backspace} {F1}..{F12} {Left} {Right} {Up} {Down} {Home} {End} {PgUp}\n"
    "{PgDn} {Ins} {Del} {KPMinus} {KPPlus} {CtrlBreak} {CtrlC}; {wait MS} lets\n"
    "MS milliseconds of machine time pass; {snap FILE} and {text FILE} write a\n"
    "snapshot or a text dump at that point; {{ types a brace. The script never\n"
    "races the program: whenever the program looks at the keyboard and finds it\n"
    "empty, the script runs on until it has pressed and released one key or has\n"
    "come to a {wait}. For a program with its own keyboard handler, each wait\n"
    "for the start of a vertical retrace counts as a look. At the end of the\n"
    "script no more keys come.\n"
    "\n"
    "In the window: Alt+Enter toggles fullscreen, Alt+F11 whole-number scaling,\n"
    "Alt+F12 saves a screenshot in ~/.local/share/glomba/captures (or under\n"
    "$XDG_DATA_HOME).\n"
    "Closing the window ends the run.\n";

bool read_file(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

int parse_clock(const char* text) {
    int h, m, s;
    if (std::sscanf(text, "%d:%d:%d", &h, &m, &s) != 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return -1;
    return h * 3600 + m * 60 + s;
}

std::string own_dir() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return ".";
    self[n] = 0;
    std::string d(self);
    return d.substr(0, d.rfind('/'));
}

std::string find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    if (access(name.c_str(), X_OK) == 0) return "./" + name;
    std::string beside = own_dir() + "/" + name;
    if (access(beside.c_str(), X_OK) == 0) return beside;
    return "./" + name;
}

uint64_t machine_now(const pc::SharedState& s) {
    if (s.virtual_time) return s.virtual_now_ns;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec - s.real_base_ns);
}

pid_t child_pid = -1;

void forward_signal(int sig) {
    if (child_pid > 0) kill(-child_pid, SIGKILL);
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

int main(int argc, char** argv) {
    pc::RunConfig config;
    std::string snapshot, dump_text, record_audio, keys_file, text_screen;
    pc::host::WindowOptions window;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        std::string o = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pcrun: %s needs a value\n", o.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (o == "--help") {
            std::fputs(help_text, stdout);
            return 0;
        } else if (o == "--headless") {
            config.headless = true;
        } else if (o == "--virtual-time") {
            config.virtual_time = true;
        } else if (o == "--clock") {
            config.clock_seconds = parse_clock(value());
            if (config.clock_seconds < 0) {
                std::fprintf(stderr, "pcrun: --clock wants HH:MM:SS\n");
                return 2;
            }
        } else if (o == "--keys") {
            keys_file = value();
        } else if (o == "--snapshot") {
            snapshot = value();
        } else if (o == "--dump-text") {
            dump_text = value();
        } else if (o == "--timeout") {
            config.timeout_ns = uint64_t(std::strtod(value(), nullptr) * 1e9);
        } else if (o == "--record-audio") {
            record_audio = value();
            config.record_audio = true;
        } else if (o == "--text-screen") {
            text_screen = value();
        } else if (o == "--sound-card") {
            static const struct { const char* name; uint8_t type; } cards[] = {
                {"sb16", pc::card_sb16}, {"sbpro", pc::card_sbpro}, {"sb20", pc::card_sb20},
                {"sb10", pc::card_sb10}, {"gus", pc::card_gus}, {"none", pc::card_none}};
            std::string name = value();
            bool known = false;
            for (const auto& c : cards)
                if (name == c.name) {
                    config.sound_card = c.type;
                    known = true;
                }
            if (!known) {
                std::fprintf(stderr, "pcrun: --sound-card wants sb16, sbpro, sb20, sb10, gus or none\n");
                return 2;
            }
        } else if (o == "--fullscreen") {
            window.fullscreen = true;
        } else if (o == "--integer-scale") {
            window.whole_scaling = true;
        } else if (o == "--no-sound") {
            window.sound = false;
        } else {
            std::fprintf(stderr, "pcrun: unknown option %s (see pcrun --help)\n", o.c_str());
            return 2;
        }
    }
    if (i >= argc) {
        std::fputs(help_text, stderr);
        return 2;
    }
    std::string program = find_program(argv[i++]);
    std::string tail;
    for (; i < argc; ++i) tail += (tail.empty() ? "" : " ") + std::string(argv[i]);

    if (!keys_file.empty() && !read_file(keys_file, config.keys)) {
        std::fprintf(stderr, "pcrun: cannot read key script %s\n", keys_file.c_str());
        return 2;
    }
    if (!text_screen.empty() && (!read_file(text_screen, config.text_screen) || config.text_screen.size() < 4000)) {
        std::fprintf(stderr, "pcrun: %s is not a 4000-byte text screen\n", text_screen.c_str());
        return 2;
    }
    std::string why;
    if (!config.headless && !pc::host::display_available(why)) {
        std::fprintf(stderr,
                     "pcrun: no window can be opened here (%s).\n"
                     "Run it on a desktop, or headless: pcrun --headless ... (see pcrun --help).\n",
                     why.c_str());
        return 1;
    }
    std::string system_dir = own_dir();
    if (access((system_dir + "/COMMAND.COM").c_str(), F_OK) != 0 &&
        access((system_dir + "/magazine/COMMAND.COM").c_str(), F_OK) == 0)
        system_dir += "/magazine";
    config.system_dir = system_dir;
    setenv("COMSPEC", "Z:\\COMMAND.COM", 1);

    int fd;
    pc::SharedState* state = pc::create_machine(config, fd);
    if (!state) {
        std::perror("pcrun: cannot make the machine");
        return 1;
    }
    pc::WavWriter wav;
    if (!record_audio.empty() && !wav.open(record_audio)) {
        std::fprintf(stderr, "pcrun: cannot write %s\n", record_audio.c_str());
        return 2;
    }

    signal(SIGINT, forward_signal);
    signal(SIGTERM, forward_signal);
    signal(SIGHUP, forward_signal);
    child_pid = pc::start_first_program(state, fd, program, tail);
    if (child_pid < 0) {
        std::perror("pcrun: cannot start the program");
        return 1;
    }

    std::atomic<bool> done{false};
    int status = 0;
    auto program_done = [&]() {
        if (done) return true;
        pid_t r = waitpid(child_pid, &status, WNOHANG);
        if (r == child_pid) done = true;
        return bool(done);
    };
    // The audio ring is drained all the time, so that the program never waits.
    // A recording mixes the speaker and the sound kit's music, both in
    // machine time.
    pc::SpeakerSynth synth;
    pc::MusicSynth music;
    std::vector<int16_t> samples;
    std::atomic<bool> audio_stop{false};
    std::thread audio([&] {
        if (record_audio.empty()) return;  // nothing else reads the event ring
        for (;;) {
            pc::AudioEvent e;
            bool any = false;
            while (state->audio_events.pop(e)) {
                any = true;
                synth.event(e);
                samples.clear();
                synth.render_until(e.time_ns, samples);
                music.mix_until(e.time_ns, samples);
                music.event(e, *state, samples);
                wav.write(samples);
            }
            if (audio_stop && !any) return;
            if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    bool closed = false;
    if (config.headless) {
        while (!program_done()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else {
        closed = pc::host::run_window(*state, window, program_done);
        if (closed && !done) {
            state->stop_exit_code = 0;
            state->stop_requested.store(1);
            for (int t = 0; t < 50 && !program_done(); ++t) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kill(-child_pid, SIGKILL);
            while (!program_done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    kill(-child_pid, SIGKILL);  // nothing of the run outlives it
    audio_stop = true;
    audio.join();
    if (!record_audio.empty()) {
        samples.clear();
        const uint64_t end = machine_now(*state);
        synth.render_until(end, samples);
        music.mix_until(end, samples);
        wav.write(samples);
        wav.close();
    }
    if (!snapshot.empty()) {
        pc::Frame frame;
        pc::render_screen(*state, machine_now(*state), frame);
        if (!pc::write_png(snapshot, frame)) std::fprintf(stderr, "pcrun: cannot write %s\n", snapshot.c_str());
    }
    if (!dump_text.empty()) {
        std::vector<uint8_t> dump = pc::text_dump(*state);
        std::ofstream f(dump_text, std::ios::binary);
        f.write(reinterpret_cast<const char*>(dump.data()), std::streamsize(dump.size()));
        if (!f) std::fprintf(stderr, "pcrun: cannot write %s\n", dump_text.c_str());
    }
    if (state->stop_requested.load() && state->stop_exit_code == 124) return 124;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "pcrun: %s ended by signal %d (%s)\n", program.c_str(), WTERMSIG(status),
                     strsignal(WTERMSIG(status)));
        return 255;
    }
    return closed ? 0 : 1;
}
