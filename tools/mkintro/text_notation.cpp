// Reading and writing the scroll text's notation (see text_notation.h).
#include "tools/mkintro/text_notation.h"

#include <cstdio>

#include "intro/scroller.h"

namespace mkintro {

namespace {

struct Command {
    const char* name;
    uint8_t byte;
    int operands;
};
// Both directions use this table, so reading and writing agree. The operands are bytes that follow
// the command byte in the text.
constexpr Command commands[] = {
    {"restart", intro::command_restart, 0},      {"faster", intro::command_faster, 0},
    {"slower", intro::command_slower, 0},        {"push", intro::command_push_range, 3},
    {"pop restore", intro::command_pop_restore, 0}, {"pop", intro::command_pop, 0},
    {"copy", intro::command_copy_colours, 3},
};

const Command* command_of_byte(uint8_t b) {
    for (const Command& c : commands)
        if (c.byte == b) return &c;
    return nullptr;
}

std::string hex(uint8_t b) {
    char s[8];
    std::snprintf(s, sizeof s, "%02Xh", b);
    return s;
}

}  // namespace

// Reads the piece at `at`, which must lie inside the line, and moves `at` past it. After a false
// return `at` may stand before or behind the bad piece, so the rest of the line cannot be read on.
bool next_piece(const std::string& line, size_t& at, Piece& piece, std::string& error) {
    piece = Piece{};
    const uint8_t c = uint8_t(line[at]);
    // Tested before commands, so {{x} is a brace, an x and a closing brace; a lone } needs no
    // doubling.
    if (c == '{' && at + 1 < line.size() && line[at + 1] == '{') {
        piece.byte = '{';
        at += 2;
        return true;
    }
    if (c != '{') {
        // c is unsigned, so bytes from 80h up fail the upper test instead of turning negative.
        // Tabs fail too.
        if (c < 0x20 || c > 0x7E) {
            error = "byte " + hex(c) + " is not printable ASCII; write it as {char " + std::to_string(c) + "}";
            return false;
        }
        piece.byte = c;
        ++at;
        return true;
    }
    const size_t end = line.find('}', at);
    if (end == std::string::npos) {
        error = "a '{' without its '}' (write a '{' itself as {{)";
        return false;
    }
    const std::vector<std::string> words = split_words(line.substr(at + 1, end - at - 1));
    at = end + 1;
    if (words.empty()) {
        error = "{} names nothing";
        return false;
    }
    const std::string& name = words[0];
    long value = 0;
    if (name == "spaces" || name == "char") {
        if (words.size() != 2 || !parse_number(words[1], name == "char" ? 255 : 4000, value)) {
            error = "{" + name + " N} takes one number, " + (name == "char" ? "0 to 255" : "1 to 4000");
            return false;
        }
        // By number the byte would enter the text without its operands and without `command` set
        // in the piece. {char 231} is refused this way and named as {restart}.
        if (name == "char" && command_of_byte(uint8_t(value))) {
            error = "{char " + std::to_string(value) + "} is the command byte of {" + command_of_byte(uint8_t(value))->name +
                    "}; write the command by its name";
            return false;
        }
        piece.byte = name == "char" ? uint8_t(value) : ' ';
        piece.count = name == "char" ? 1 : int(value);
        return true;
    }
    // The only name of two words is joined before the search, so {pop} and {pop restore} stay
    // apart.
    const std::string whole = words.size() == 2 && words[1] == "restore" ? name + " restore" : name;
    for (const Command& command : commands) {
        if (whole != command.name) continue;
        const int given = int(words.size()) - (whole == "pop restore" ? 2 : 1);
        if (given != command.operands) {
            error = "{" + whole + "} takes " +
                    (command.operands ? std::to_string(command.operands) + " numbers" : std::string("nothing"));
            return false;
        }
        piece.command = true;
        piece.byte = command.byte;
        piece.operand_count = command.operands;
        for (int i = 0; i < command.operands; ++i) {
            if (!parse_number(words[1 + i], 255, value)) {
                // Only the third number of push is a delay; it changes just the wording, as the
                // range is 0 to 255 either way.
                const bool colour = !(command.byte == intro::command_push_range && i == 2);
                error = "{" + whole + "}: \"" + words[1 + i] + "\" is not " +
                        (colour ? "a colour from 0 to 255 (colours past 255 do not exist)"
                                : "a delay from 0 to 255 frames");
                return false;
            }
            piece.operands[i] = uint8_t(value);
        }
        return true;
    }
    error = "{" + name + "} is no command (restart, faster, slower, push A B D, pop restore, pop, copy A B C, "
                         "spaces N, char N)";
    return false;
}

// Puts the pieces of all lines one after another; a line's end adds no byte. `bytes` and `lines`
// grow together, so the source line of a byte can be named in later checks.
bool parse_scroll_text(const std::string& text, const std::string& file, ParsedText& out, Problems& problems) {
    const size_t before = problems.list.size();
    const std::vector<std::string> lines = split_lines(text);
    bool full = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        // Only a '#' in the first column makes a comment; after a blank or in the middle it is
        // text.
        if (!line.empty() && line[0] == '#') continue;
        size_t at = 0;
        while (at < line.size()) {
            Piece piece;
            std::string error;
            if (!next_piece(line, at, piece, error)) {
                problems.add(file, int(n + 1), error);
                // The rest of this line is dropped, and the next line is read so its problems show
                // too.
                break;
            }
            for (int k = 0; k < piece.count; ++k) out.bytes.push_back(piece.byte);
            for (int k = 0; k < piece.operand_count; ++k) out.bytes.push_back(piece.operands[k]);
            out.lines.resize(out.bytes.size(), int(n + 1));
            if (out.bytes.size() > size_t(intro::scroll_text_size) && !full) {
                full = true;
                problems.add(file, int(n + 1), "the text runs past its 4000 bytes here");
            }
        }
    }
    return problems.list.size() == before;
}

std::string character_notation(uint8_t c) {
    // A blank is excluded too, so it comes out as {char 32}.
    if (c > 0x20 && c < 0x7F && c != '{') return std::string(1, char(c));
    return "{char " + std::to_string(c) + "}";
}

std::string write_scroll_text(const uint8_t* text, int size) {
    // Trailing zeros are dropped, as they only fill the space behind the text.
    int end = size;
    while (end > 0 && text[end - 1] == 0) --end;
    std::string out, line;
    auto finish_line = [&] {
        if (!line.empty()) out += line + "\n";
        line.clear();
    };
    int i = 0;
    while (i < end) {
        const uint8_t b = text[i];
        std::string piece;
        bool line_after = false;
        if (const Command* command = command_of_byte(b)) {
            piece = std::string("{") + command->name;
            // Operands are read up to `size`, not `end`: the zeros cut off above may belong to the
            // last command. Where {copy 0 10 0} ends the text, its final 0 is found this way.
            for (int k = 1; k <= command->operands; ++k)
                piece += " " + std::to_string(i + k < size ? text[i + k] : 0);
            piece += "}";
            i += 1 + command->operands;
            line_after = b == intro::command_restart;
        } else if (b == ' ') {
            int n = 0;
            while (i + n < end && text[i + n] == ' ') ++n;
            // Runs of spaces by number; a space at either end of a line too,
            // since editors drop or do not show those.
            const bool at_line_end = i + n >= end || line.size() >= 96;
            // Runs of one or two blanks inside a line stay as they are; three become {spaces 3}.
            if (n >= 3 || line.empty() || at_line_end)
                piece = "{spaces " + std::to_string(n) + "}";
            else
                piece = std::string(size_t(n), ' ');
            i += n;
        } else if (b == '{') {
            piece = "{{";
            ++i;
        } else {
            piece = b >= 0x20 && b < 0x7F ? std::string(1, char(b)) : "{char " + std::to_string(b) + "}";
            ++i;
        }
        // Lines break before a run of spaces or a command once they are
        // long, and anywhere but at a space once they are very long.
        if ((line.size() >= 48 && piece[0] == '{' && piece[1] != '{' && piece.compare(0, 5, "{char") != 0) ||
            (line.size() >= 96 && line.back() != ' ' && piece[0] != ' '))
            finish_line();
        if (line.empty() && piece == "#") piece = "{char 35}";  // a '#' first on a line would make it a comment
        line += piece;
        // Only {restart} sets this, so what follows it starts a new line.
        if (line_after) finish_line();
    }
    finish_line();
    return out;
}

}  // namespace mkintro
