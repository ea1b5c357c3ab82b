// Reading and writing the settings (see settings.h).
#include "tools/mkintro/settings.h"

#include <cstring>

#include "machine/find_named.h"

namespace mkintro {

namespace {

// A setting's word and the byte that stands for it in the block. The three tables serve both
// directions, so a word added there is read, written and listed in the refusal message.
struct EffectName {
    const char* name;
    uint8_t value;
};
using namespace intro;
constexpr EffectName start_names[] = {{"nothing", effect_nothing}, {"fade", effect_fade}};
// rise here and sink below are the same value, effect_slide; only the table searched tells which
// word is right.
constexpr EffectName show_names[] = {
    {"at_once", effect_at_once}, {"fade", effect_fade}, {"tiles", effect_tiles}, {"rise", effect_slide}};
constexpr EffectName exit_names[] = {
    {"nothing", effect_nothing}, {"fade", effect_fade}, {"tiles", effect_tiles}, {"sink", effect_slide}};

// Tries the names first and then a number up to 255, so effects without a name can be given too.
// On failure `value` is left alone.
template <size_t N>
bool parse_effect(const std::string& word, const EffectName (&names)[N], uint8_t& value) {
    if (const EffectName* e = pc::find_named(names, word)) {
        value = e->value;
        return true;
    }
    long v = 0;
    if (!parse_number(word, 255, v)) return false;
    value = uint8_t(v);
    return true;
}

// A value with no name in this table comes out as its number, which parse_effect reads back to the
// same byte.
template <size_t N>
std::string effect_word(uint8_t value, const EffectName (&names)[N]) {
    for (const EffectName& e : names)
        if (value == e.value) return e.name;
    return std::to_string(value);
}

template <size_t N>
std::string effect_choices(const EffectName (&names)[N]) {
    std::string s;
    for (const EffectName& e : names) s += std::string(e.name) + ", ";
    return s + "or a number from 0 to 255";
}

// N, N*V or A-B items making up exactly 160 tile numbers.
bool parse_tiles(const std::vector<std::string>& words, uint8_t* tiles, std::string& error) {
    // Slots filled so far; put tests it before each write, so a long list cannot run past the
    // array.
    int count = 0;
    auto put = [&](long tile) {
        if (tile > 159) {
            error = "tile " + std::to_string(tile) + " lies off the screen (tiles are 0 to 159)";
            return false;
        }
        if (count == intro::tile_count) {
            error = "more than 160 tiles";
            return false;
        }
        tiles[count++] = uint8_t(tile);
        return true;
    };
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The star is looked for first, so 3*4-5 is refused as N*TILE and not read as a range. A
        // leading dash leaves an empty first number, which parse_number refuses.
        const size_t star = w.find('*'), dash = w.find('-');
        long a = 0, b = 0;
        if (star != std::string::npos) {
            // The count stops at 160, but the tile may have three digits here, so that 1*200 gets
            // put's message that it lies off the screen.
            if (!parse_number(w.substr(0, star), 160, a) || !parse_number(w.substr(star + 1), 999, b)) {
                error = "\"" + w + "\" is not N*TILE";
                return false;
            }
            for (long k = 0; k < a; ++k)
                if (!put(b)) return false;
        } else if (dash != std::string::npos) {
            if (!parse_number(w.substr(0, dash), 999, a) || !parse_number(w.substr(dash + 1), 999, b)) {
                error = "\"" + w + "\" is not FIRST-LAST";
                return false;
            }
            // The end is tested after put, so both ends count and 5-5 gives one tile; 3-1 gives 3,
            // 2, 1.
            for (long t = a;; t += a <= b ? 1 : -1) {
                if (!put(t)) return false;
                if (t == b) break;
            }
        } else {
            if (!parse_number(w, 999, a)) {
                error = "\"" + w + "\" is not a tile number";
                return false;
            }
            if (!put(a)) return false;
        }
    }
    if (count != intro::tile_count) {
        error = "gives " + std::to_string(count) + " tiles; the order has 160";
        return false;
    }
    return true;
}

// The inverse of parse_tiles: it takes the longest run at each place and starts each item with a
// blank, so the result joins straight onto the setting's name. 0 0 0 1 2 3 becomes " 3*0 1-3".
std::string write_tiles(const uint8_t* tiles) {
    std::string out;
    int i = 0;
    while (i < intro::tile_count) {
        int same = 1, step = 0, run = 1;
        while (i + same < intro::tile_count && tiles[i + same] == tiles[i]) ++same;
        // Bytes widen to int here, so 255 and 0 are not neighbours. The step is 1 or -1 and must
        // hold for the whole run.
        if (i + 1 < intro::tile_count && (tiles[i + 1] == tiles[i] + 1 || tiles[i + 1] + 1 == tiles[i])) {
            step = tiles[i + 1] - tiles[i];
            while (i + run < intro::tile_count && tiles[i + run] == tiles[i + run - 1] + step) ++run;
        }
        // Equal neighbours rule out a step, so at most one of the two lengths passes 1. Pairs are
        // written as single numbers.
        if (same >= 3) {
            out += " " + std::to_string(same) + "*" + std::to_string(tiles[i]);
            i += same;
        } else if (run >= 3) {
            out += " " + std::to_string(tiles[i]) + "-" + std::to_string(tiles[i + run - 1]);
            i += run;
        } else {
            out += " " + std::to_string(tiles[i]);
            ++i;
        }
    }
    return out;
}

}  // namespace

// Reads on after a problem so that one call reports those of the later lines too. Names left out
// keep what `s` held on entry; after a false return `s` may be partly changed.
bool parse_settings(const std::string& text, const std::string& file, Settings& s, Problems& problems) {
    const size_t before = problems.list.size();
    std::vector<std::string> seen;
    const std::vector<std::string> lines = split_lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line_no = int(n + 1);
        const std::string& line = lines[n];
        const std::vector<std::string> words = split_words(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        const std::string& name = words[0];
        // The repeated line is still read below, so its own mistakes are reported as well.
        for (const std::string& other : seen)
            if (other == name) problems.add(file, line_no, name + " is set twice");
        seen.push_back(name);
        // parse_number checks only the upper end; `least` is tested here. A value below it may
        // already be in `v`, so callers use `v` only on true.
        auto one_number = [&](long least, long most, long& v) {
            if (words.size() == 2 && parse_number(words[1], most, v) && v >= least) return true;
            problems.add(file, line_no,
                         name + " takes a number from " + std::to_string(least) + " to " + std::to_string(most));
            return false;
        };
        long v = 0;
        std::string error;
        if (name == "start_effect" || name == "show_effect" || name == "exit_effect") {
            const bool start = name == "start_effect", show = name == "show_effect";
            uint8_t& value = start ? s.start_effect : show ? s.show_effect : s.exit_effect;
            const bool ok = words.size() == 2 && (start  ? parse_effect(words[1], start_names, value)
                                                  : show ? parse_effect(words[1], show_names, value)
                                                         : parse_effect(words[1], exit_names, value));
            if (!ok)
                problems.add(file, line_no,
                             name + " takes " +
                                 (start  ? effect_choices(start_names)
                                  : show ? effect_choices(show_names)
                                         : effect_choices(exit_names)));
        } else if (name == "start_fade_steps" || name == "show_fade_steps") {
            // The second letter tells start (t) from show (h); below it tells show (h) from exit
            // (x).
            if (one_number(0, 255, v)) (name[1] == 't' ? s.start_fade_steps : s.show_fade_steps) = uint8_t(v);
        } else if (name == "show_step" || name == "exit_step") {
            if (one_number(1, 400, v)) (name[1] == 'h' ? s.show_step : s.exit_step) = uint16_t(v);
        } else if (name == "show_tiles" || name == "exit_tiles") {
            if (!parse_tiles(words, name[1] == 'h' ? s.show_tiles : s.exit_tiles, error))
                problems.add(file, line_no, name + ": " + error);
        } else if (name == "speed") {
            if (one_number(0, 255, v)) s.speed = uint16_t(v);
            // Kept even when the number was refused. The limit by glyph width is not tested here,
            // so a later check needs this line for its message.
            s.speed_line = line_no;
        } else if (name == "scroller") {
            long x = 0, y = 0;
            if (words.size() == 3 && parse_number(words[1], 319, x) && parse_number(words[2], 199, y)) {
                s.scroller_column = int(x);
                s.scroller_row = int(y);
            } else {
                problems.add(file, line_no, "scroller takes a column (0 to 319) and a row (0 to 199)");
            }
            s.scroller_line = line_no;
        } else if (name == "end_screen_length") {
            if (one_number(0, 4000, v)) s.end_screen_length = uint16_t(v);
        } else if (name == "end_line_feeds") {
            if (one_number(0, 24, v)) s.line_feeds = uint8_t(v);
        } else {
            problems.add(file, line_no, "\"" + name + "\" is no setting");
        }
    }
    return problems.list.size() == before;
}

std::string write_settings(const intro::IntroData& d) {
    std::string out = "# The intro's effects, the strip's start and place, and the end screen.\n";
    // Comments start at column 25 where the setting is shorter: "start_effect fade" has 17
    // characters and gets 8 blanks. A longer one gets a single blank.
    auto line = [&](const std::string& setting, const char* comment) {
        out += setting;
        if (comment) out += std::string(setting.size() < 25 ? 25 - setting.size() : 1, ' ') + "# " + comment;
        out += "\n";
    };
    line("start_effect " + effect_word(d.start_effect, start_names), "nothing, fade");
    line("show_effect " + effect_word(d.show_effect, show_names), "at_once, fade, tiles, rise");
    line("exit_effect " + effect_word(d.exit_effect, exit_names), "nothing, fade, tiles, sink");
    line("start_fade_steps " + std::to_string(d.start_fade_steps), nullptr);
    line("show_fade_steps " + std::to_string(d.show_fade_steps), nullptr);
    line("show_step " + std::to_string(d.show_step), "scan lines a frame the picture rises");
    line("exit_step " + std::to_string(d.exit_step), "scan lines a frame it sinks");
    line("show_tiles" + write_tiles(d.show_tile_order), nullptr);
    line("exit_tiles" + write_tiles(d.exit_tile_order), nullptr);
    line("speed " + std::to_string(d.initial_speed), "pixels a frame at the start");
    // The offset is row times width plus column: at a width of 320, 32005 gives column 5 and row
    // 100.
    line("scroller " + std::to_string(d.scroller_offset % intro::screen_width) + " " +
             std::to_string(d.scroller_offset / intro::screen_width),
         "column and row of the strip");
    line("end_screen_length " + std::to_string(d.end_screen_length), nullptr);
    line("end_line_feeds " + std::to_string(d.line_feeds), "lines the prompt comes down after it");
    return out;
}

}  // namespace mkintro
