// Making an intro's block from its folder, and its folder from a block.
#include "tools/mkintro/intro_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "intro/intro_block.h"
#include "intro/scroller.h"
#include "tools/carried/carried_file.h"
#include "tools/mkintro/glyph_map.h"
#include "tools/mkintro/settings.h"
#include "tools/mkintro/text_notation.h"
#include "tools/png2pic/picture_file.h"
#include "tools/textart/textart.h"

namespace mkintro {

namespace {

// The text is replaced only when the read succeeds. make_block uses one string for several files,
// so it must parse only after true, or it would parse the previous file's text under this name.
bool read_text(const std::string& path, std::string& text, Problems& problems) {
    std::vector<uint8_t> bytes;
    if (!carried::read_file(path, bytes)) {
        problems.add(path, std::string("cannot read: ") + std::strerror(errno));
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// What the text does as the intro reads it, round after round: each round
// must show a character, and end with the speed and the range stack as it
// began, or they would drift until the strip breaks up or the stack overflows.
// Each fault is said once: a speed or stack already said to be wrong is not
// said again at {restart}, a character without its glyph only where it first
// stands, and glyphs are not looked for when the map itself is wrong.
void check_text(const ParsedText& t, const GlyphMap& map, bool map_ok, const Settings& s, const std::string& file,
                Problems& problems) {
    int speed = s.speed, depth = 0;
    bool shown = false;
    // With no usable glyph width, or a start speed already refused, the speed is not followed.
    bool speed_said = !map.width || s.speed > map.width, stack_said = false;
    bool glyph_said[256] = {};
    auto say_once = [&](bool& said, int line, const std::string& what) {
        if (!said) problems.add(file, line, what);
        said = true;
    };
    // A command's colour range, first colour and end in its operands: true
    // when the end is above the first colour, else says so.
    auto range_in_order = [&](const char* command, const uint8_t* op, int line) {
        if (op[1] > op[0]) return true;
        problems.add(file, line,
                     std::string("{") + command + " " + std::to_string(op[0]) + " " + std::to_string(op[1]) +
                         " ...}: the range's end must be above its first colour");
        return false;
    };
    // t.bytes runs 3 zeros past the text (t.lines), for the operands of a
    // command at its end.
    for (size_t i = 0; i < t.lines.size(); ++i) {
        const uint8_t b = t.bytes[i];
        const int line = t.lines[i];
        // The three added zeros are a precondition: in a text of 10 bytes, a command at index 9
        // has its operands at 10 to 12, the last of the 13 bytes.
        const uint8_t* op = &t.bytes[i + 1];  // operands, when b takes them
        switch (b) {
        case intro::command_restart:
            if (!shown) problems.add(file, line, "{restart} before any character: the strip would never move on");
            // A round must end at the speed it began with: {faster}{faster}{slower} from speed 2
            // ends at 3, and the next round would end at 4.
            if (speed != s.speed)
                say_once(speed_said, line,
                         "the speed is " + std::to_string(speed) + " at {restart} but starts at " +
                             std::to_string(s.speed) + ": round after round it would leave the strip");
            if (depth != 0)
                say_once(stack_said, line,
                         std::to_string(depth) +
                             " colour ranges still pushed at {restart}: round after round they would overflow "
                             "the 20 places of the stack");
            // The intro goes back to the start of the text here, so what follows the first
            // {restart} is not checked.
            return;
        case intro::command_faster:
            if (++speed > map.width)
                say_once(speed_said, line,
                         "{faster} makes the speed " + std::to_string(speed) + ", which leaves the strip (at most " +
                             std::to_string(map.width) + ", the glyph width)");
            break;
        case intro::command_slower:
            if (--speed < 0) say_once(speed_said, line, "{slower} at speed 0");
            break;
        case intro::command_push_range:
            // The result is not used: the push is counted even when its range is wrong, so that
            // later pops still match it.
            range_in_order("push", op, line);
            if (++depth > intro::range_stack_size)
                say_once(stack_said, line, "a 21st colour range (the stack holds 20)");
            // Skips the three operands; the loop's own step skips the command. An operand can
            // equal a command's code and would otherwise be followed as that command.
            i += 3;
            break;
        case intro::command_pop_restore:
        case intro::command_pop:
            if (--depth < 0) say_once(stack_said, line, "{pop} with no colour range pushed");
            break;
        case intro::command_copy_colours:
            // The range's end is exclusive: {copy 16 32 240} fills 240 to 255 and gives 256, which
            // is allowed; to 241 it would give 257. The order is checked first, so the difference
            // is above 0 here.
            if (range_in_order("copy", op, line) && op[2] + (op[1] - op[0]) > 256)
                problems.add(file, line,
                             "{copy " + std::to_string(op[0]) + " " + std::to_string(op[1]) + " " +
                                 std::to_string(op[2]) + "}: the colours would run past 255");
            i += 3;
            break;
        default:
            shown = true;
            if (map_ok && !map.named[b])
                say_once(glyph_said[b], line, character_notation(b) + " has no glyph in glyphs.txt");
        }
        // The count covers the whole list, so problems from the files read earlier bring this stop
        // sooner.
        if (problems.list.size() > 50) return;
    }
    problems.add(file, t.lines.empty() ? 1 : t.lines.back(),
                 "the text has no {restart}: past its end the intro would show the zeros that fill its 4000 bytes");
}

bool write_text_file(const std::string& path, const std::string& text, std::string& error) {
    return carried::write_file(path, std::vector<uint8_t>(text.begin(), text.end()), false, error);
}

}  // namespace

// Tries every file before giving up, so one call shows the problems of the whole folder, and
// changes block only on success. Map and settings come before the text because check_text follows
// the text with their glyph width and start speed. The static objects are shared between calls, so
// calls must not overlap.
bool make_block(const std::string& dir, std::vector<uint8_t>& block, Problems& problems) {
    const size_t before = problems.list.size();
    const std::string glyphs_file = dir + "/glyphs.txt", settings_file = dir + "/settings.txt",
                      text_file = dir + "/text.txt", art_file = dir + "/end_screen.art";
    std::string text;
    static GlyphMap map;
    map = GlyphMap{};
    // map_ok says the whole map is right, while a nonzero map.width says only that the size line
    // was. The two checks on speed and strip need just the size, so they still run when an at line
    // is wrong.
    const bool map_ok = read_text(glyphs_file, text, problems) && parse_glyph_map(text, glyphs_file, map, problems);
    Settings s;
    if (read_text(settings_file, text, problems)) parse_settings(text, settings_file, s, problems);
    if (map.width && s.speed > map.width)
        problems.add(settings_file, s.speed_line,
                     "speed " + std::to_string(s.speed) + " leaves the strip (at most " + std::to_string(map.width) +
                         ", the glyph width)");
    // The strip's last row must end on the screen: 10 rows from row 190 at column 0 give 200 x 320
    // = 64000, which just fits, and column 1 is one too many.
    if (map.height &&
        (s.scroller_row + map.height) * intro::screen_width + s.scroller_column > intro::screen_size)
        problems.add(settings_file, s.scroller_line,
                     "the strip's " + std::to_string(map.height) + " rows from row " + std::to_string(s.scroller_row) +
                         " run off the screen");
    ParsedText parsed;
    if (read_text(text_file, text, problems) && parse_scroll_text(text, text_file, parsed, problems) &&
        parsed.bytes.size() <= size_t(intro::scroll_text_size)) {
        parsed.bytes.resize(parsed.bytes.size() + 3, 0);  // operands past the end read as zeros
        check_text(parsed, map, map_ok, s, text_file, problems);
    }
    static picture_file::Picture picture, sheet;
    std::string error;
    if (!picture_file::read_png(dir + "/picture.png", picture, error)) problems.list.push_back(error);
    if (!picture_file::read_png(dir + "/font.png", sheet, error)) problems.list.push_back(error);
    textart::Art art;
    if (read_text(art_file, text, problems)) {
        // parse_art reports a fault by throwing; caught here, it joins the list like the others
        // and make_block returns false.
        try {
            art = textart::parse_art(text, art_file);
            if (art.columns != 80 || art.rows != 25)
                problems.add(art_file, 1,
                             "the end screen is " + std::to_string(art.columns) + "x" + std::to_string(art.rows) +
                                 "; it must be 80x25");
        } catch (const textart::Error& e) {
            problems.list.push_back(e.what());
        }
    }
    // Compared with the count on entry, as the caller's list need not be empty.
    if (problems.list.size() != before) return false;

    static intro::IntroData d;
    d = intro::IntroData{};
    // d only points to the pixels, the palette and the end screen's cells. art ends with this
    // function, so write_intro_block has to run before the return.
    d.picture = picture.pixels;
    d.palette = picture.palette;
    d.font_sheet = sheet.pixels;
    std::memcpy(d.glyph_table, map.offset, sizeof d.glyph_table);
    d.glyph_width = uint16_t(map.width);
    d.glyph_height = uint16_t(map.height);
    d.scroller_offset = uint16_t(s.scroller_row * intro::screen_width + s.scroller_column);
    d.initial_speed = s.speed;
    // The three zeros added for check_text can make bytes longer than the field: a text of 4000
    // bytes is 4003 here, and 4000 are copied. After a shorter text the rest of the field stays
    // zero.
    std::memcpy(d.scroll_text, parsed.bytes.data(), std::min(parsed.bytes.size(), size_t(intro::scroll_text_size)));
    d.start_effect = s.start_effect;
    d.show_effect = s.show_effect;
    d.exit_effect = s.exit_effect;
    d.start_fade_steps = s.start_fade_steps;
    d.show_fade_steps = s.show_fade_steps;
    d.show_step = s.show_step;
    d.exit_step = s.exit_step;
    std::memcpy(d.show_tile_order, s.show_tiles, intro::tile_count);
    std::memcpy(d.exit_tile_order, s.exit_tiles, intro::tile_count);
    d.end_screen_length = s.end_screen_length;
    d.end_screen = art.cells.data();
    d.line_feeds = s.line_feeds;
    block.assign(intro::block_size, 0);
    intro::write_intro_block(d, block.data());
    return true;
}

// The reverse of make_block. The block is checked before the folder is made, so a refused block
// leaves nothing on disk. The files are then written one after another up to the first failure;
// those already written stay.
bool extract_folder(const uint8_t* block, uint32_t size, const std::string& dir, std::string& error) {
    static intro::IntroData d;
    if (const char* problem = intro::read_intro_block(block, size, d)) {
        error = std::string("the program ") + problem;
        return false;
    }
    // A folder that is already there is used as it is.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make " + dir + ": " + std::strerror(errno);
        return false;
    }
    static picture_file::Picture picture, sheet;
    std::memcpy(picture.palette, d.palette, intro::palette_size);
    std::memcpy(picture.pixels, d.picture, intro::screen_size);
    // There is only one palette, so the sheet gets the picture's; make_block takes just the pixels
    // from font.png and ignores its palette.
    std::memcpy(sheet.palette, d.palette, intro::palette_size);
    std::memcpy(sheet.pixels, d.font_sheet, intro::screen_size);
    // The glyphs a text uses are named even where they are the top-left cell.
    bool used[256] = {};
    // write_glyph_map leaves out characters at offset 0 unless they are marked here, and
    // check_text would then find them without a glyph when the folder is made into a block again.
    // The walk steps over commands and their operands as check_text does, and stops at the first
    // {restart}.
    for (int i = 0; i < intro::scroll_text_size; ++i) {
        const uint8_t b = d.scroll_text[i];
        if (b == intro::command_restart) break;
        if (b == intro::command_push_range || b == intro::command_copy_colours) i += 3;
        else if (b != intro::command_faster && b != intro::command_slower && b != intro::command_pop &&
                 b != intro::command_pop_restore)
            used[b] = true;
    }
    textart::Art art;
    art.name = "end_screen";
    art.columns = 80;
    art.rows = 25;
    art.cells.assign(d.end_screen, d.end_screen + intro::end_screen_size);
    return picture_file::write_png(dir + "/picture.png", picture, error) &&
           picture_file::write_png(dir + "/font.png", sheet, error) &&
           write_text_file(dir + "/glyphs.txt", write_glyph_map(d.glyph_table, d.glyph_width, d.glyph_height, used),
                           error) &&
           write_text_file(dir + "/text.txt",
                           "# The scroll text; tools/mkintro/README.md gives the notation.\n" +
                               write_scroll_text(d.scroll_text, intro::scroll_text_size),
                           error) &&
           write_text_file(dir + "/end_screen.art", textart::write_art(art), error) &&
           write_text_file(dir + "/settings.txt", write_settings(d), error);
}

}  // namespace mkintro
