// pcrun: makes a virtual PC, starts a program on it and ends with its exit
// code. With a window (or in a terminal) it shows the monitor and takes the
// keyboard; with --headless it runs without one, for tests and archiving.
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/child_watch.h"
#include "host/dac_log.h"
#include "host/recording.h"
#include "host/run_limits.h"
#include "host/terminal.h"
#include "host/video_recorder.h"
#include "host/window.h"
#include "machine/atomic_file.h"
#include "machine/audio.h"
#include "machine/find_named.h"
#include "machine/music_render.h"
#include "machine/render.h"
#include "machine/session.h"
#include "machine/timebase.h"

namespace {

constexpr uint64_t no_seconds = UINT64_MAX;  // a limit not given

// Everything the options set.
struct Settings {
    pc::RunConfig config;
    std::string snapshot, dump_text, record_audio, keys_file, text_screen, dac_log;
    pc::host::WindowOptions window;
    bool terminal = false;
    uint64_t wall_timeout_ns = no_seconds;
    pc::host::RecordOptions record;
    bool help = false;
};

// What an option takes after its name, checked before the run starts.
enum class Takes {
    nothing,  // a flag
    text,     // any word
    path,     // a file name (not empty)
    seconds,  // a number of seconds: digits, optionally a fraction (60, 2.5)
    clock,    // a time of day HH:MM:SS
    date,     // a day YYYY-MM-DD
    choice,   // one of the names in Option::choices
    sound_card,  // CARD[:PORT,IRQ,DMA]
    size,     // WxH in pixels, each even
    display,     // KIND or CHIP+vesa
    vbe_granularity, vbe_pitch, vbe_modes,
};

struct Choice {
    const char* name;
    int value;
};

struct Value {
    std::string text;  // as given
    uint64_t ns = 0;   // seconds, in nanoseconds
    int number = 0;    // a clock as seconds since midnight; a choice's value
    pc::DosDate date{};
    int width = 0, height = 0;  // a size
    pc::SoundCard card{};
    pc::Display display{};
    std::string why;   // what a refused value should have been, when more can be said than wanted()
};

// One option: its name, what it takes, its help and what it sets. The help
// text's lines after the first continue the description.
struct Option {
    const char* name;
    Takes takes;
    const char* value_name;  // shown in the help ("" for a flag)
    const char* help;
    void (*set)(Settings&, const Value&);
    const Choice* choices = nullptr;  // Takes::choice: ends with a null name
};

const Choice yes_no[] = {{"yes", 1}, {"no", 0}, {nullptr, 0}};

// Every option of pcrun. A new option is one row here (and a field in
// Settings when it keeps a value).
const Option options[] = {
    {"--headless", Takes::nothing, "", "no window and no sound device",
     [](Settings& s, const Value&) { s.config.headless = true; }},
    {"--terminal", Takes::nothing, "",
     "show the machine in this terminal (chosen by itself\n"
     "when no window can be opened here)",
     [](Settings& s, const Value&) { s.terminal = true; }},
    {"--virtual-time", Takes::nothing, "",
     "machine time advances only through what the program\n"
     "does (delays, retrace waits, polls): deterministic",
     [](Settings& s, const Value&) { s.config.virtual_time = true; }},
    {"--clock", Takes::clock, "HH:MM:SS", "time of day at start (default: the host's)",
     [](Settings& s, const Value& v) { s.config.clock_seconds = v.number; }},
    {"--date", Takes::date, "YYYY-MM-DD",
     "the date DOS gives programs (default: the host's; with\n"
     "--virtual-time 2026-12-24)",
     [](Settings& s, const Value& v) { s.config.date = v.date; }},
    {"--keys", Takes::path, "FILE", "a key script (below)",
     [](Settings& s, const Value& v) { s.keys_file = v.text; }},
    {"--snapshot", Takes::path, "FILE", "PNG of what the monitor shows at the end",
     [](Settings& s, const Value& v) { s.snapshot = v.text; }},
    {"--dump-text", Takes::path, "FILE", "raw text memory of the rows on screen at the end",
     [](Settings& s, const Value& v) { s.dump_text = v.text; }},
    {"--timeout", Takes::seconds, "SECONDS", "of machine time; then stop and exit with 124",
     [](Settings& s, const Value& v) { s.config.timeout_ns = v.ns; }},
    {"--wall-timeout", Takes::seconds, "SECONDS",
     "of wall-clock time; then stop and exit with 124\n"
     "(default: with --virtual-time the larger of twice\n"
     "--timeout and --timeout + 10 s; in real time\n"
     "--timeout alone, as machine time is wall time)",
     [](Settings& s, const Value& v) { s.wall_timeout_ns = v.ns; }},
    {"--record-audio", Takes::path, "FILE", "WAV (44.1 kHz, 16-bit) of the sound output",
     [](Settings& s, const Value& v) {
         s.record_audio = v.text;
         s.config.record_audio = true;
     }},
    {"--record-video", Takes::path, "FILE",
     "video of the whole run as the monitor shows it, with\n"
     "its sound: FFV1 and FLAC in Matroska, or H.264 and\n"
     "AAC in MP4 for a name ending in .mp4",
     [](Settings& s, const Value& v) {
         s.record.video = v.text;
         s.config.record_audio = true;
     }},
    {"--record-frames", Takes::path, "DIR",
     "every frame the monitor shows as a PNG in DIR:\n"
     "frame-N-T.png (N from 0, T machine time in us)",
     [](Settings& s, const Value& v) { s.record.frames = v.text; }},
    {"--video-size", Takes::size, "WxH",
     "size of --record-video's frames (default 1440x1080);\n"
     "the 4:3 picture in the middle, black borders round it",
     [](Settings& s, const Value& v) {
         s.record.width = v.width;
         s.record.height = v.height;
     }},
    {"--quiet", Takes::nothing, "", "no progress line while recording",
     [](Settings& s, const Value&) { s.record.quiet = true; }},
    {"--text-screen", Takes::path, "FILE",
     "start with this 80x25 text memory (4000 bytes) on\n"
     "screen, cursor at column 1 of row 25",
     [](Settings& s, const Value& v) { s.text_screen = v.text; }},
    {"--sound-card", Takes::sound_card, "CARD",
     "the machine's sound card: sb16 (default), sbpro, sb20,\n"
     "sb10, gus, pas or none, at its usual settings, or as\n"
     "CARD:PORT,IRQ,DMA (port in hex), e.g. sbpro:240,7,3",
     [](Settings& s, const Value& v) {
         const uint8_t resident = s.config.sound_card.resident_driver;
         s.config.sound_card = v.card;
         s.config.sound_card.resident_driver = resident;
     }},
    {"--mvsound", Takes::choice, "yes|no",
     "whether the Pro Audio Spectrum's resident driver\n"
     "MVSOUND.SYS is loaded (default yes)",
     [](Settings& s, const Value& v) { s.config.sound_card.resident_driver = uint8_t(v.number); }, yes_no},
    {"--dac-log", Takes::path, "FILE",
     "a line for each DAC register a program writes: machine\n"
     "time (us), register, red, green, blue (6 bits)",
     [](Settings& s, const Value& v) { s.dac_log = v.text; }},
    {"--display", Takes::display, "KIND",
     "the machine's display adapter: vga (default), ega, cga,\n"
     "hercules, mda, the super VGAs paradise, ati, trident,\n"
     "trident8800, tseng, et3000, oak, or vesa (a VGA with a\n"
     "VBE 1.2 BIOS), or CHIP+vesa such as tseng+vesa",
     [](Settings& s, const Value& v) {
         s.config.display.kind = v.display.kind;
         s.config.display.vesa = v.display.vesa;
     }},
    {"--vbe-granularity", Takes::vbe_granularity, "KB", "the VESA window's granularity, 4 to 64 (default 64)",
     [](Settings& s, const Value& v) { s.config.display.vbe_granularity_kb = uint8_t(v.number); }},
    {"--vbe-pitch", Takes::vbe_pitch, "BYTES", "bytes per scan line of the VESA modes (default 640)",
     [](Settings& s, const Value& v) { s.config.display.vbe_pitch = uint16_t(v.number); }},
    {"--vbe-no-winfunc", Takes::nothing, "", "the VESA modes offer no window function (0000:0000)",
     [](Settings& s, const Value&) { s.config.display.vbe_no_winfunc = 1; }},
    {"--vbe-modes", Takes::vbe_modes, "LIST", "the VESA modes offered, in hex (default 100,101,103)",
     [](Settings& s, const Value& v) {
         s.config.display.vbe_mode_count = v.display.vbe_mode_count;
         std::copy(v.display.vbe_modes, v.display.vbe_modes + pc::max_vbe_modes, s.config.display.vbe_modes);
     }},
    {"--fullscreen", Takes::nothing, "", "start the window in fullscreen",
     [](Settings& s, const Value&) { s.window.fullscreen = true; }},
    {"--integer-scale", Takes::nothing, "", "whole-number scaling with black borders in the window",
     [](Settings& s, const Value&) { s.window.whole_scaling = true; }},
    {"--no-sound", Takes::nothing, "", "window or terminal without sound",
     [](Settings& s, const Value&) { s.window.sound = false; }},
    {"--help", Takes::nothing, "", "this text", [](Settings& s, const Value&) { s.help = true; }},
};

const char* help_head =
    "usage: pcrun [options] PROGRAM [TAIL...]\n"
    "\n"
    "Makes a virtual PC (VGA, BIOS, DOS), starts PROGRAM on it and ends with\n"
    "its exit code. TAIL words are joined by blanks into the command tail.\n"
    "\n"
    "options (a value may also follow its option after '='):\n";

const char* help_tail =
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
    "Closing the window ends the run. In a terminal, Ctrl+C is Ctrl+Break and\n"
    "Ctrl+\\ ends the run.\n";

// The help: each option's name and value in a column, its text beside.
std::string help_text() {
    constexpr size_t column = 23;
    std::string out = help_head;
    for (const Option& o : options) {
        std::string line = std::string("  ") + o.name + (*o.value_name ? " " : "") + o.value_name;
        if (line.size() + 1 > column) line += "\n" + std::string(column, ' ');  // too long: text below
        else line.append(column - line.size(), ' ');
        for (const char* h = o.help; *h; ++h) {
            line += *h;
            if (*h == '\n') line.append(column, ' ');
        }
        out += line + "\n";
    }
    return out + help_tail;
}

bool all_digits(const std::string& t, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Seconds up to a year, to the nanosecond: "60", "2.5".
constexpr uint64_t max_seconds = 366ull * 86400;

bool parse_seconds(const std::string& t, uint64_t& ns) {
    const size_t dot = t.find('.');
    const size_t whole_end = dot == std::string::npos ? t.size() : dot;
    if (!all_digits(t, 0, whole_end) || whole_end > 9) return false;
    if (dot != std::string::npos && !all_digits(t, dot + 1, t.size())) return false;
    const uint64_t whole = std::stoull(t.substr(0, whole_end));
    if (whole > max_seconds) return false;
    uint64_t fraction = 0, scale = 100'000'000;
    for (size_t i = whole_end + 1; i < t.size() && scale > 0; ++i, scale /= 10)
        fraction += uint64_t(t[i] - '0') * scale;
    ns = whole * 1'000'000'000 + fraction;
    return true;
}

// H:M:S, each field one or two digits: "09:30:00", "9:30:00".
bool parse_clock(const std::string& t, int& seconds) {
    int field[3];
    size_t at = 0;
    for (int f = 0; f < 3; ++f) {
        const size_t end = f < 2 ? t.find(':', at) : t.size();
        if (end == std::string::npos || end - at > 2 || !all_digits(t, at, end)) return false;
        field[f] = std::stoi(t.substr(at, end - at));
        at = end + 1;
    }
    if (field[0] > 23 || field[1] > 59 || field[2] > 59) return false;
    seconds = field[0] * 3600 + field[1] * 60 + field[2];
    return true;
}

// WxH, both even (the video encoders' colour planes halve them), 16x16 to 8K.
bool parse_size(const std::string& t, int& width, int& height) {
    const size_t x = t.find('x');
    if (x == std::string::npos || x > 4 || t.size() - x - 1 > 4 || !all_digits(t, 0, x) ||
        !all_digits(t, x + 1, t.size()))
        return false;
    width = std::stoi(t.substr(0, x));
    height = std::stoi(t.substr(x + 1));
    return width >= 16 && height >= 16 && width <= 7680 && height <= 4320 && width % 2 == 0 && height % 2 == 0;
}

// What a value of this kind must look like, for the message that refuses one.
std::string wanted(const Option& o) {
    switch (o.takes) {
    case Takes::nothing: return "no value";
    case Takes::text: return "a value";
    case Takes::path: return "a file name";
    case Takes::seconds: return "a number of seconds (such as 60 or 2.5, at most a year)";
    case Takes::clock: return "a time of day HH:MM:SS (00:00:00 to 23:59:59)";
    case Takes::date: return "a day YYYY-MM-DD (1980-01-01 to 2099-12-31)";
    case Takes::choice: break;
    case Takes::sound_card: return "a sound card: " + pc::sound_card_names();
    case Takes::size: return "a size WxH in pixels, each even, from 16x16 to 7680x4320";
    case Takes::display: return "a display: " + pc::display_names();
    case Takes::vbe_granularity:
    case Takes::vbe_pitch:
    case Takes::vbe_modes: return "a value";
    }
    std::string names;
    for (const Choice* c = o.choices; c->name; ++c)
        names += std::string(names.empty() ? "" : (c[1].name ? ", " : " or ")) + c->name;
    return names;
}

bool parse_value(const Option& o, const std::string& text, Value& v) {
    v.text = text;
    switch (o.takes) {
    case Takes::nothing: return true;
    case Takes::text: return true;
    case Takes::path: return !text.empty();
    case Takes::seconds: return parse_seconds(text, v.ns);
    case Takes::clock: return parse_clock(text, v.number);
    case Takes::date: return pc::parse_dos_date(text, v.date);
    case Takes::sound_card: return pc::parse_sound_card(text, v.card, v.why);
    case Takes::size: return parse_size(text, v.width, v.height);
    case Takes::display: return pc::parse_display(text, v.display, v.why);
    case Takes::vbe_granularity: return pc::parse_vbe_granularity(text, v.number, v.why);
    case Takes::vbe_pitch: return pc::parse_vbe_pitch(text, v.number, v.why);
    case Takes::vbe_modes: return pc::parse_vbe_modes(text, v.display, v.why);
    case Takes::choice:
        for (const Choice* c = o.choices; c->name; ++c)
            if (text == c->name) {
                v.number = c->value;
                return true;
            }
        return false;
    }
    return false;
}

// Takes the options before the program's name from the table. Returns the
// index of the program's name, or -1 after one line on stderr saying what
// is wrong.
int parse_options(int argc, char** argv, Settings& settings) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const Option* o = pc::find_named(options, name);
        if (!o) {
            std::fprintf(stderr, "pcrun: unknown option %s (see pcrun --help)\n", name.c_str());
            return -1;
        }
        std::string text;
        if (o->takes == Takes::nothing) {
            if (eq != std::string::npos) {
                std::fprintf(stderr, "pcrun: %s takes no value\n", o->name);
                return -1;
            }
        } else if (eq != std::string::npos) {
            text = arg.substr(eq + 1);
        } else if (i + 1 < argc) {
            text = argv[++i];
        } else {
            std::fprintf(stderr, "pcrun: %s needs %s\n", o->name, wanted(*o).c_str());
            return -1;
        }
        Value v;
        if (!parse_value(*o, text, v)) {
            const std::string want = v.why.empty() ? wanted(*o) : v.why;
            std::fprintf(stderr, "pcrun: %s wants %s, not \"%s\"\n", o->name, want.c_str(), text.c_str());
            return -1;
        }
        o->set(settings, v);
    }
    return i;
}

// Whether a file can be made at `path`: its folder is there and writable.
bool can_write(const std::string& path, std::string& failure) {
    pc::AtomicFile probe;
    const bool ok = pc::atomic_open(probe, path);
    if (!ok) failure = pc::atomic_failure(probe);
    pc::atomic_abandon(probe);
    return ok;
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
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

pid_t child_pid = -1;
const char* temporary_file = nullptr;  // of an output being written, removed when a signal ends pcrun
const char* temporary_video = nullptr;  // the same for --record-video

void forward_signal(int sig) {
    if (child_pid > 0) kill(-child_pid, SIGKILL);
    if (temporary_file) unlink(temporary_file);
    if (temporary_video) unlink(temporary_video);
    signal(sig, SIG_DFL);
    raise(sig);
}

// How long the programs have to end by themselves once the host asks them to.
constexpr uint64_t stop_grace_ns = 100'000'000;

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    int i = parse_options(argc, argv, settings);
    if (i < 0) return 2;
    if (settings.help) {
        std::fputs(help_text().c_str(), stdout);
        return 0;
    }
    if (i >= argc) {
        std::fputs(help_text().c_str(), stderr);
        return 2;
    }
    pc::RunConfig& config = settings.config;
    const std::string &snapshot = settings.snapshot, &dump_text = settings.dump_text,
                      &record_audio = settings.record_audio, &keys_file = settings.keys_file,
                      &text_screen = settings.text_screen;
    const pc::host::WindowOptions& window = settings.window;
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
    bool terminal = settings.terminal && !config.headless;
    if (terminal && !pc::host::terminal_available(why)) {
        std::fprintf(stderr, "pcrun: --terminal: %s\n", why.c_str());
        return 2;
    }
    if (!config.headless && !terminal && !pc::host::display_available(why)) {
        std::string no_terminal;
        terminal = pc::host::terminal_available(no_terminal);
        if (!terminal) {
            std::fprintf(stderr,
                         "pcrun: no window can be opened here (%s).\n"
                         "Run it on a desktop, in a terminal, or headless: pcrun --headless ... (see pcrun --help).\n",
                         why.c_str());
            return 1;
        }
    }
    std::string system_dir = own_dir();
    if (access((system_dir + "/COMMAND.COM").c_str(), F_OK) != 0 &&
        access((system_dir + "/magazine/COMMAND.COM").c_str(), F_OK) == 0)
        system_dir += "/magazine";
    config.system_dir = system_dir;
    setenv("COMSPEC", "Z:\\COMMAND.COM", 1);

    // Outputs that cannot be written are refused before the run, when that
    // shows already (a missing or read-only folder).
    std::string failure;
    for (const std::string* path : {&snapshot, &dump_text})
        if (!path->empty() && !can_write(*path, failure)) {
            std::fprintf(stderr, "pcrun: %s\n", failure.c_str());
            return 2;
        }
    pc::AtomicFile dac_log;
    if (!settings.dac_log.empty() && (config.dac_log_fd = pc::host::open_dac_log(dac_log, settings.dac_log, failure)) < 0) {
        std::fprintf(stderr, "pcrun: %s\n", failure.c_str());
        return 2;
    }
    int fd;
    pc::SharedState* state = pc::create_machine(config, fd);
    if (!state) {
        std::perror("pcrun: cannot make the machine");
        return 1;
    }
    // The run's start as the host set it, read before any program runs.
    const uint64_t run_start = uint64_t(state->real_base_ns);
    auto wall_now = [&] { return uint64_t(pc::host_clock_ns()) - run_start; };
    auto machine_now = [&] { return config.virtual_time ? pc::read_once(state->virtual_now_ns) : wall_now(); };
    pc::host::Recording recording;
    if (!record_audio.empty()) {
        if (!pc::host::recording_open(recording, record_audio, config.timeout_ns)) {
            std::fprintf(stderr, "pcrun: %s\n", recording.wav.failure().c_str());
            return 2;
        }
        temporary_file = recording.wav.temporary_name().c_str();
    }
    // The sound of a recording is moved on by two threads: the one that
    // drains the audio ring, and the video recorder's before each frame.
    std::mutex sound_lock;
    auto drain_sound = [&] {
        pc::AudioEvent e;
        bool any = false;
        while (state->audio_events.pop(e)) {
            any = true;
            pc::host::record_event(recording, e, machine_now(), *state);
        }
        return any;
    };
    pc::host::Recorder recorder;
    if (!settings.record.video.empty() || !settings.record.frames.empty()) {
        if (!settings.record.video.empty()) {
            if (record_audio.empty() && config.timeout_ns) recording.end_ns = config.timeout_ns;
            recording.also = [&](const std::vector<int16_t>& s) { recorder.audio(s.data(), s.size()); };
        }
        auto sound_until = [&](uint64_t t) {
            std::lock_guard<std::mutex> hold(sound_lock);
            drain_sound();
            pc::host::record_until(recording, t);
        };
        settings.record.limit_ns = config.timeout_ns;
        if (!recorder.start(*state, settings.record, sound_until, machine_now, failure)) {
            std::fprintf(stderr, "pcrun: %s\n", failure.c_str());
            return 2;
        }
        if (!settings.record.video.empty()) temporary_video = recorder.temporary_name().c_str();
    }

    signal(SIGINT, forward_signal);
    signal(SIGTERM, forward_signal);
    signal(SIGHUP, forward_signal);
    pc::host::adopt_run_processes();
    if (terminal && !pc::host::terminal_take(why)) {
        std::fprintf(stderr, "pcrun: --terminal: %s\n", why.c_str());
        return 1;
    }
    child_pid = pc::start_first_program(state, fd, program, tail);
    pc::host::ChildWatch watch;
    if (child_pid < 0 || !pc::host::watch_child(watch, child_pid)) {
        std::perror("pcrun: cannot start the program");
        if (child_pid > 0) kill(-child_pid, SIGKILL);
        return 1;
    }

    // The host keeps the limits by its own clocks: the wall clock from the
    // run's start (set by the host before any program ran), and machine
    // time from the same start, or under virtual time as the programs count it.
    const pc::host::RunLimits limits{config.virtual_time, config.timeout_ns,
                                     settings.wall_timeout_ns != no_seconds
                                         ? settings.wall_timeout_ns
                                         : pc::host::default_wall_limit(config.virtual_time, config.timeout_ns)};
    pc::host::Limit ended_by = pc::host::Limit::none;
    // True once a limit has ended the run: the programs are asked to stop as
    // at their own timeout (exit handlers run), and what is still there
    // after a short grace is ended with the rest of the run.
    auto over_limit = [&] {
        if (ended_by != pc::host::Limit::none) return true;
        ended_by = pc::host::limit_reached(limits, machine_now(), wall_now());
        if (ended_by == pc::host::Limit::none) return false;
        pc::request_stop(*state, 124);
        pc::host::wait_child(watch, stop_grace_ns);
        return true;
    };
    auto program_done = [&] { return pc::host::wait_child(watch, 0) || over_limit(); };
    // The audio ring is drained all the time, so that the program never waits.
    // A recording mixes the speaker and the sound kit's music, both in
    // machine time.
    std::atomic<bool> audio_stop{false};
    std::thread audio([&] {
        if (!config.record_audio) return;  // nothing else reads the event ring
        for (;;) {
            bool any;
            {
                std::lock_guard<std::mutex> hold(sound_lock);
                any = drain_sound();
            }
            if (audio_stop && !any) return;
            if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    bool closed = false;
    if (config.headless) {
        while (!watch.ended) {
            const uint64_t look = pc::host::next_look_ns(limits, wall_now()), now = wall_now();
            if (pc::host::wait_child(watch, look == UINT64_MAX ? look : look > now ? look - now : 0)) break;
            if (over_limit()) break;
        }
    } else {
        closed = terminal ? pc::host::run_terminal(*state, pc::host::TerminalOptions{window.sound}, program_done)
                          : pc::host::run_window(*state, window, program_done);
        if (closed && !watch.ended) {
            pc::request_stop(*state, 0);
            pc::host::wait_child(watch, 2 * stop_grace_ns);
        }
    }
    pc::host::end_run_processes(watch);  // nothing of the run outlives it
    const int status = watch.status;
    audio_stop = true;
    audio.join();
    // The run's exit code: 124 when a limit ended it, by the host's hand or
    // by the program's own look at machine time; never because of what a
    // program wrote.
    if (ended_by == pc::host::Limit::none && WIFEXITED(status) && WEXITSTATUS(status) == 124 &&
        limits.machine_ns && machine_now() >= limits.machine_ns)
        ended_by = pc::host::Limit::machine;
    int code = 1;
    if (ended_by != pc::host::Limit::none) {
        std::fputs(pc::host::limit_message(limits, ended_by).c_str(), stderr);
        code = 124;
    } else if (WIFEXITED(status)) {
        code = WEXITSTATUS(status);
    } else if (closed) {
        code = 0;
    } else if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "pcrun: %s ended by signal %d (%s)\n", program.c_str(), WTERMSIG(status),
                     strsignal(WTERMSIG(status)));
        code = 255;
    }

    // What the run was asked to leave behind. A file that could not be
    // written is a failure of the run, never left half-written.
    std::vector<std::string> failures;
    if (recorder.recording()) {  // the frames still on their way, and the sound up to the end
        temporary_video = nullptr;
        if (!recorder.finish(machine_now(), failure)) failures.push_back(failure);
    }
    if (!record_audio.empty()) {
        pc::host::record_until(recording, machine_now());
        temporary_file = nullptr;
        if (!pc::host::recording_close(recording)) failures.push_back(recording.wav.failure());
    }
    if (!snapshot.empty()) {
        pc::Frame frame;
        pc::render_screen(*state, machine_now(), frame);
        if (!pc::write_png(snapshot, frame, failure)) failures.push_back(failure);
    }
    if (!dump_text.empty() && !pc::write_text_dump(dump_text, *state, failure)) failures.push_back(failure);
    if (config.dac_log_fd >= 0 && !pc::host::finish_dac_log(dac_log, *state, failure)) failures.push_back(failure);
    for (const std::string& f : failures) std::fprintf(stderr, "pcrun: %s\n", f.c_str());
    return failures.empty() || code != 0 ? code : 1;
}
