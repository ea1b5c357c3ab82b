// Reading and writing the glyph map (see glyph_map.h).
#include "tools/mkintro/glyph_map.h"

#include <algorithm>
#include <vector>

#include "intro/intro_data.h"
#include "intro/scroller.h"
#include "tools/mkintro/text_notation.h"

namespace mkintro {

namespace {
constexpr int sheet_width = intro::screen_width, sheet_height = intro::screen_height;
}

// Each line is judged by itself, so one pass reports faults from many lines. The result compares
// the problem count with that on entry, since the list may already hold other files' problems. On
// false the map can be partly filled: a good size line keeps its width and height even when an at
// line is wrong.
bool parse_glyph_map(const std::string& text, const std::string& file, GlyphMap& map, Problems& problems) {
    const size_t before = problems.list.size();
    int named_at[256] = {};
    bool sized = false;
    const std::vector<std::string> lines = split_lines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int line_no = int(n + 1);
        const std::string& line = lines[n];
        const std::vector<std::string> words = split_words(line);
        if (words.empty() || words[0][0] == '#') continue;
        long a = 0, b = 0;
        if (words[0] == "size") {
            if (sized) {
                problems.add(file, line_no, "a second size line");
                continue;
            }
            // Set before the checks, so that a refused size line is not also reported as missing;
            // width and height are then not set.
            sized = true;
            if (words.size() != 3 || !parse_number(words[1], 255, a) || !parse_number(words[2], 200, b) || a < 1 ||
                b < 1) {
                problems.add(file, line_no, "size takes the glyph width (1 to 255) and height (1 to 200)");
                continue;
            }
            // By the limit in the message, 50 x 50 just fits, as (320 + 50) x 50 = 18500, while 51
            // x 50 gives 18550 and is refused.
            if ((sheet_width + a) * b > intro::scroll_buffer_size) {
                problems.add(file, line_no,
                             "glyphs of " + std::to_string(a) + " x " + std::to_string(b) +
                                 " do not fit the strip: (320 + width) x height is at most 18500");
                continue;
            }
            map.width = int(a);
            map.height = int(b);
            continue;
        }
        if (words[0] != "at") {
            problems.add(file, line_no, "\"" + words[0] + "\" is no glyph map line (size W H, at X Y CHARACTERS)");
            continue;
        }
        if (!sized) {
            problems.add(file, line_no, "the size line comes before the first at line");
            sized = true;  // said once
            continue;
        }
        if (words.size() < 4 || !parse_number(words[1], sheet_width - 1, a) ||
            !parse_number(words[2], sheet_height - 1, b)) {
            problems.add(file, line_no, "at takes a column (0 to 319), a row (0 to 199) and characters");
            continue;
        }
        // The size line was wrong or missing and has been reported; without a cell width the
        // characters cannot be placed.
        if (!map.width) continue;
        // The characters: everything after the row's number.
        size_t at = after_words(line, 3);
        int x = int(a);
        const int y = int(b);
        while (at < line.size()) {
            Piece piece;
            std::string error;
            if (line[at] == ' ' || line[at] == '\t') {
                problems.add(file, line_no, "a space among the characters; write a space as {char 32}");
                break;
            }
            if (!next_piece(line, at, piece, error)) {
                problems.add(file, line_no, error);
                break;
            }
            if (piece.command || piece.count != 1) {
                problems.add(file, line_no, "only characters have glyphs");
                break;
            }
            const uint8_t c = piece.byte;
            // The whole cell must lie on the sheet. With glyphs 9 wide from column 0, the 35th
            // ends at 315; a 36th would end at 324 and is refused. This also keeps the offset
            // below 64000, within 16 bits.
            if (x + map.width > sheet_width || y + map.height > sheet_height) {
                problems.add(file, line_no,
                             "the glyph of " + character_notation(c) + " at " + std::to_string(x) + " " +
                                 std::to_string(y) + " runs off the 320 x 200 sheet");
                break;
            }
            if (map.named[c]) {
                problems.add(file, line_no,
                             character_notation(c) + " has its glyph already (line " + std::to_string(named_at[c]) + ")");
            }
            map.named[c] = true;
            named_at[c] = line_no;
            // With glyphs 9 wide from column 0, row 9, the third character gets 9 x 320 + 18 =
            // 2898.
            map.offset[c] = uint16_t(y * sheet_width + x);
            x += map.width;
        }
    }
    if (!sized) problems.add(file, 1, "no size line (size WIDTH HEIGHT)");
    return problems.list.size() == before;
}

// Entries are sorted by offset, then code. Each output line starts at the first entry not yet
// written and follows its neighbours to the right. Characters sharing a cell land on separate
// lines: with A and a both at 2880, the first run takes A and a later one a.
std::string write_glyph_map(const uint16_t offset[256], int width, int height, const bool also[256]) {
    std::string out = "# Glyphs of the font sheet: size WIDTH HEIGHT, then at COLUMN ROW and the characters\n"
                      "# whose glyphs stand there side by side. Others show the sheet's top-left cell.\n";
    out += "size " + std::to_string(width) + " " + std::to_string(height) + "\n";
    std::vector<std::pair<int, int>> entries;  // offset, code
    // The parser leaves offset 0 for a character no line names, so such codes can be left out
    // unless also asks for them.
    for (int c = 0; c < 256; ++c)
        if (offset[c] != 0 || also[c]) entries.push_back({offset[c], c});
    std::sort(entries.begin(), entries.end());
    std::vector<bool> done(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (done[i]) continue;
        done[i] = true;
        int last = entries[i].first;
        out += "at " + std::to_string(last % sheet_width) + " " + std::to_string(last / sheet_width) + " " +
               character_notation(uint8_t(entries[i].second));
        // The next cell starts one width on and must end within the row, hence twice the width. At
        // width 10, column 300 can be followed by 310, but 310 gives 330 and ends the run;
        // otherwise offset 320, the start of the next pixel row, would pass for a neighbour.
        while (last % sheet_width + 2 * width <= sheet_width) {
            size_t next = entries.size();
            for (size_t k = i + 1; k < entries.size(); ++k)
                if (!done[k] && entries[k].first == last + width) {
                    next = k;
                    break;
                }
            if (next == entries.size()) break;
            done[next] = true;
            last = entries[next].first;
            out += character_notation(uint8_t(entries[next].second));
        }
        out += "\n";
    }
    return out;
}

}  // namespace mkintro
