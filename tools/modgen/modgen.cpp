// modgen: makes a 4-channel ProTracker module from a tune written as text,
// with instruments synthesized here (a lead, a bass, a bell and three drums).
//
// usage: modgen TUNE.txt OUT.MOD            the module
//        modgen --render MOD OUT.WAV SECONDS a listening copy (44.1 kHz mono)
//
// Tune text (a line whose first character that is not blank is # is a comment):
//   title TEXT            the module's title (20 characters at most)
//   order NAME NAME ...   the sections in the order they play; the song loops
//   section NAME          then lines "lead ...", "bass ...", "bell ...",
//                         "drum ..."; lines of one channel join up
// Tokens are NOTE:ROWS. A NOTE is a letter, an optional # or b and an octave
// (C4 is middle C); "-" is a rest that cuts the sound, "." lets it ring. In
// drum lines the notes are k (kick), s (snare) and h (hi-hat). A trailing
// @VOLUME (0-64) sets the note's volume. "|" marks a bar: each bar must hold
// 16 rows. 4 rows are a beat at 125 beats a minute (speed 6, tempo 125); a
// section is padded to whole patterns of 64 rows.
#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double amiga_clock = 7093789.2;
constexpr double c2_rate = amiga_clock / (428 * 2);  // playback rate of the note C-2
constexpr int rows_per_pattern = 64;
constexpr int rows_per_bar = 16;
constexpr double pi = 3.14159265358979323846;

const int periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                         428, 404, 381, 360, 340, 320, 302, 285, 269, 254, 240, 226,
                         214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "modgen: %s\n", why.c_str());
    std::exit(1);
}

// ------------------------------------------------------------ instruments
struct Sample {
    std::string name;
    std::vector<int8_t> data;
    uint8_t volume;
    int base_midi;  // the note that C-2 plays
};

uint32_t noise_state = 12345;
double noise() {
    noise_state = noise_state * 1103515245u + 12345u;
    return double((noise_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

double midi_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::vector<int8_t> to_bytes(const std::vector<double>& v) {
    double peak = 1e-9;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    std::vector<int8_t> out(v.size() & ~size_t(1));  // lengths are counted in words
    for (size_t i = 0; i < out.size(); ++i) out[i] = int8_t(std::lround(v[i] / peak * 120.0));
    return out;
}

// `seconds` of sound at `rate` samples a second: each sample is wave(t) at
// its time t in seconds, taken in order (a wave may keep state from one
// sample to the next), then the whole is scaled to the loudest.
template <class Wave>
std::vector<int8_t> synthesize(double rate, double seconds, Wave wave) {
    std::vector<double> v(size_t(rate * seconds));
    for (size_t i = 0; i < v.size(); ++i) v[i] = wave(double(i) / rate);
    return to_bytes(v);
}

// A soft organ-flute lead: a few harmonics, quick attack, slow decay.
std::vector<int8_t> make_lead() {
    const double hz = midi_hz(72);
    return synthesize(c2_rate, 2.6, [&](double t) {
        const double p = 2 * pi * hz * t;
        const double vibrato = 1 + 0.004 * std::sin(2 * pi * 5.5 * t) * std::min(1.0, t / 0.4);
        const double q = p * vibrato;
        const double tone = std::sin(q) + 0.45 * std::sin(2 * q) + 0.25 * std::sin(3 * q) + 0.1 * std::sin(4 * q);
        const double env = std::min(1.0, t / 0.012) * (0.55 + 0.45 * std::exp(-t / 0.25)) * std::exp(-t / 3.0);
        return tone * env;
    });
}

// A plucked bass: a bright saw that darkens as it dies away.
std::vector<int8_t> make_bass() {
    const double hz = midi_hz(48);
    return synthesize(c2_rate, 1.2, [&](double t) {
        double tone = 0;
        const double bright = 1.0 / (1.0 + 6.0 * t);
        for (int h = 1; h <= 8; ++h) tone += std::sin(2 * pi * hz * h * t) / h * std::pow(bright, h - 1);
        return tone * std::min(1.0, t / 0.004) * std::exp(-t / 0.45);
    });
}

// A bell: inharmonic partials, each dying at its own rate.
std::vector<int8_t> make_bell() {
    const double hz = midi_hz(72);
    const double partials[][3] = {{1.0, 1.0, 1.4}, {2.0, 0.5, 0.9}, {2.76, 0.35, 0.5}, {5.4, 0.2, 0.2}};
    return synthesize(c2_rate, 1.6, [&](double t) {
        double tone = 0;
        for (const auto& p : partials) tone += p[1] * std::sin(2 * pi * hz * p[0] * t) * std::exp(-t / p[2]);
        return tone * std::min(1.0, t / 0.002);
    });
}

std::vector<int8_t> make_kick() {
    double phase = 0;
    return synthesize(c2_rate, 0.3, [&](double t) {
        phase += 2 * pi * (45 + 110 * std::exp(-t / 0.04)) / c2_rate;
        return std::sin(phase) * std::exp(-t / 0.12);
    });
}

std::vector<int8_t> make_snare() {
    double low = 0;
    return synthesize(c2_rate, 0.2, [&](double t) {
        low += (noise() - low) * 0.6;
        return (0.8 * low + 0.5 * std::sin(2 * pi * 190 * t) * std::exp(-t / 0.03)) * std::exp(-t / 0.06);
    });
}

// Played an octave up (C-3), so it is made at twice the rate.
std::vector<int8_t> make_hat() {
    double previous = 0;
    return synthesize(c2_rate * 2, 0.06, [&](double t) {
        const double n = noise();
        const double high = (n - previous) * std::exp(-t / 0.015);  // high-passed noise
        previous = n;
        return high;
    });
}

enum Instrument { lead = 1, bass, bell, kick, snare, hat };

// ------------------------------------------------------------ tune text
struct Cell {
    uint8_t sample = 0;
    int period = 0;
    uint8_t effect = 0, param = 0;
};

struct Section {
    std::vector<Cell> rows[4];  // lead, bass, bell, drum
};

int channel_of(const std::string& word) {
    if (word == "lead") return 0;
    if (word == "bass") return 1;
    if (word == "bell") return 2;
    if (word == "drum") return 3;
    return -1;
}

int note_midi(const std::string& n, const std::string& where) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') fail(where + ": bad note " + n);
    int semitone = steps[n[0] - 'A'];
    size_t i = 1;
    if (n[i] == '#') semitone++, i++;
    else if (n[i] == 'b') semitone--, i++;
    if (i + 1 != n.size() || n[i] < '0' || n[i] > '9') fail(where + ": bad note " + n);
    return (n[i] - '0' + 1) * 12 + semitone;
}

void add_token(Section& s, int channel, const std::string& token, const std::vector<Sample>& samples,
               const std::string& where, int& bar_rows) {
    if (token == "|") {
        if (bar_rows != rows_per_bar) fail(where + ": a bar of " + std::to_string(bar_rows) + " rows");
        bar_rows = 0;
        return;
    }
    const size_t colon = token.find(':');
    if (colon == std::string::npos) fail(where + ": token without :ROWS: " + token);
    std::string note = token.substr(0, colon), length = token.substr(colon + 1);
    int volume = -1;
    if (size_t at = length.find('@'); at != std::string::npos) {
        volume = std::atoi(length.c_str() + at + 1);
        length = length.substr(0, at);
        if (volume < 0 || volume > 64) fail(where + ": volume out of 0-64: " + token);
    }
    const int rows = std::atoi(length.c_str());
    if (rows <= 0) fail(where + ": bad length: " + token);
    Cell c;
    if (note == "-") {
        c.effect = 0x0C;  // volume 0: the note stops
    } else if (note != ".") {
        int instrument = lead + channel;
        int midi;
        if (channel == 3) {
            if (note == "k") instrument = kick;
            else if (note == "s") instrument = snare;
            else if (note == "h") instrument = hat;
            else fail(where + ": drums are k, s and h: " + token);
            midi = samples[instrument - 1].base_midi + (instrument == hat ? 12 : 0);
        } else {
            midi = note_midi(note, where);
        }
        const int index = midi - samples[instrument - 1].base_midi + 12;
        if (index < 0 || index >= 36) fail(where + ": note outside the instrument's three octaves: " + token);
        c.sample = uint8_t(instrument);
        c.period = periods[index];
        if (volume >= 0) c.effect = 0x0C, c.param = uint8_t(volume);
    }
    s.rows[channel].push_back(c);
    s.rows[channel].resize(s.rows[channel].size() + rows - 1);
    bar_rows += rows;
}

struct Tune {
    std::string title;
    std::vector<std::string> order;
    std::map<std::string, Section> sections;
};

Tune read_tune(const std::string& path, const std::vector<Sample>& samples) {
    std::ifstream f(path);
    if (!f) fail("cannot read " + path);
    Tune tune;
    Section* current = nullptr;
    std::string current_name, line;
    int bar_rows[4] = {};
    for (int number = 1; std::getline(f, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number);
        if (first == "title") {
            std::getline(words >> std::ws, tune.title);
        } else if (first == "order") {
            for (std::string w; words >> w;) tune.order.push_back(w);
        } else if (first == "section") {
            words >> current_name;
            current = &tune.sections[current_name];
            std::fill(bar_rows, bar_rows + 4, 0);
        } else if (int ch = channel_of(first); ch >= 0) {
            if (!current) fail(where + ": a channel line before any section");
            for (std::string token; words >> token;) add_token(*current, ch, token, samples, where, bar_rows[ch]);
        } else {
            fail(where + ": unknown line: " + first);
        }
    }
    if (tune.order.empty()) fail(path + ": no order");
    for (const std::string& name : tune.order)
        if (!tune.sections.count(name)) fail(path + ": order names an unknown section " + name);
    return tune;
}

// ------------------------------------------------------------ module file
void put_big16(std::string& s, size_t at, unsigned v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

std::string module_bytes(const Tune& tune, const std::vector<Sample>& samples) {
    std::string m(1084, '\0');
    m.replace(0, std::min<size_t>(20, tune.title.size()), tune.title.substr(0, 20));
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t at = 20 + 30 * i;
        m.replace(at, std::min<size_t>(22, samples[i].name.size()), samples[i].name.substr(0, 22));
        put_big16(m, at + 22, unsigned(samples[i].data.size() / 2));
        m[at + 25] = char(samples[i].volume);
        put_big16(m, at + 28, 1);  // no loop
    }
    // Each section becomes whole patterns; the order lists them.
    std::map<std::string, std::vector<int>> patterns_of;
    std::string pattern_data;
    int pattern_count = 0;
    for (const auto& [name, section] : tune.sections) {
        size_t rows = 0;
        for (const auto& ch : section.rows) rows = std::max(rows, ch.size());
        const size_t count = (rows + rows_per_pattern - 1) / rows_per_pattern;
        for (size_t p = 0; p < count; ++p) {
            for (int row = 0; row < rows_per_pattern; ++row) {
                for (int ch = 0; ch < 4; ++ch) {
                    const size_t r = p * rows_per_pattern + size_t(row);
                    const Cell c = r < section.rows[ch].size() ? section.rows[ch][r] : Cell{};
                    pattern_data += char((c.sample & 0xF0) | (c.period >> 8));
                    pattern_data += char(c.period & 0xFF);
                    pattern_data += char((c.sample & 0x0F) << 4 | c.effect);
                    pattern_data += char(c.param);
                }
            }
            patterns_of[name].push_back(pattern_count++);
        }
    }
    int orders = 0;
    for (const std::string& name : tune.order)
        for (int p : patterns_of[name]) {
            if (orders == 128) fail("more than 128 patterns in the order");
            m[952 + orders++] = char(p);
        }
    m[950] = char(orders);
    m[951] = 127;
    m.replace(1080, 4, "M.K.");
    m += pattern_data;
    for (const Sample& s : samples) m.append(reinterpret_cast<const char*>(s.data.data()), s.data.size());
    return m;
}

// ------------------------------------------------------------ listening copy
void put16(std::string& s, uint32_t v) {
    s += char(v);
    s += char(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

int render(const char* mod_path, const char* wav_path, double seconds) {
    std::ifstream f(mod_path, std::ios::binary);
    const std::string mod((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    openmpt_module* module = openmpt_module_create_from_memory2(mod.data(), mod.size(), nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr);
    if (!module) fail(std::string("libopenmpt cannot read ") + mod_path);
    openmpt_module_set_repeat_count(module, -1);
    const size_t total = size_t(seconds * 44100);
    std::vector<int16_t> pcm(total);
    size_t done = 0;
    while (done < total) {
        const size_t got = openmpt_module_read_mono(module, 44100, std::min<size_t>(4096, total - done), &pcm[done]);
        if (got == 0) break;
        done += got;
    }
    openmpt_module_destroy(module);
    std::string wav = "RIFF";
    put32(wav, uint32_t(36 + done * 2));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, 44100);
    put32(wav, 88200);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, uint32_t(done * 2));
    wav.append(reinterpret_cast<const char*>(pcm.data()), done * 2);
    std::ofstream out(wav_path, std::ios::binary);
    out << wav;
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--render") == 0) return render(argv[2], argv[3], std::atof(argv[4]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: modgen TUNE.txt OUT.MOD | modgen --render MOD OUT.WAV SECONDS\n");
        return 2;
    }
    const std::vector<Sample> samples = {
        {"lead", make_lead(), 44, 72}, {"bass", make_bass(), 52, 48},  {"bell", make_bell(), 30, 72},
        {"kick", make_kick(), 52, 60}, {"snare", make_snare(), 34, 60}, {"hi-hat", make_hat(), 20, 60},
    };
    const Tune tune = read_tune(argv[1], samples);
    const std::string m = module_bytes(tune, samples);
    std::ofstream out(argv[2], std::ios::binary);
    out << m;
    if (!out) fail(std::string("cannot write ") + argv[2]);
    return 0;
}
