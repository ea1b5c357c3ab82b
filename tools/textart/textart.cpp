// Reading and writing .art and .font files, the code page 437 table, and the
// generated C++ tables.
#include "textart.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace textart {

namespace {

// The glyph of every byte as a VGA shows it. 00h has no glyph of its own (it
// shows blank); the control picture ␀ stands for it so that a dump with NUL
// bytes survives the trip to a text file and back.
constexpr std::array<char32_t, 256> cp437 = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    ' ', '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*', '+', ',', '-', '.', '/',
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', ';', '<', '=', '>', '?',
    '@', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '[', '\\', ']', '^', '_',
    '`', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o',
    'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '{', '|', '}', '~', 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes that editors type for the same glyph; read, never written.
struct Alias {
    char32_t c;
    uint8_t byte;
};
// The lookup adds these after the 256 table glyphs and never over one of them, so an entry here
// can only widen what is read. A file typed with β comes back from a write with ß.
constexpr Alias aliases[] = {
    {0x03B2, 0xE1},  // β for the sharp s
    {0x03BC, 0xE6},  // μ (Greek) for µ (micro)
    {0x2126, 0xEA},  // Ω (ohm) for Ω
    {0x03D5, 0xED},  // ϕ for φ
    {0x2205, 0xED},  // ∅ for φ
    {0x2208, 0xEE},  // ∈ for ε
    {0x2211, 0xE4},  // ∑ for Σ
};

// Lines and columns count from 1, as editors show them, so callers holding a 0-based index add 1
// first.
std::string place(const std::string& file, int line, int column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Leaves by exception, so the code after a guard may rely on the tested condition, and a parser
// never returns a half-filled result.
[[noreturn]] void fail(const std::string& file, int line, int column, const std::string& what) {
    throw Error(place(file, line, column) + what);
}

// The mask keeps the result at two digits: 7 gives "07", and parse_hex_byte reads it back.
std::string hex2(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

// A control character is named by number alone, since printing it raw would garble the message; β
// gives U+03B2 and then the character in quotes.
std::string describe(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    std::string s = buf;
    if (c >= 0x20 && c != 0x7F) {
        s += " '";
        append_utf8(s, c);
        s += "'";
    }
    return s;
}

// A line as Unicode characters; bad UTF-8 is an error at its column.
std::vector<char32_t> decode(const std::string& line, const std::string& file, int line_no) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < line.size()) {
        // Counts the characters decoded so far, not bytes, so the column stays right after a
        // multi-byte character.
        int column = int(out.size()) + 1;
        unsigned char b = line[i];
        // The high bits of the first byte tell how many bytes follow: 41h none, C3h one, E2h two,
        // F0h three. A stray continuation byte such as 80h gives -1. The test below also refuses a
        // sequence that the end of the line cuts short.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + extra >= line.size())
            fail(file, line_no, column, "invalid UTF-8 (byte " + hex2(b) + "h); save the file as UTF-8");
        // The mask strips the length bits: 1Fh, 0Fh or 07h for one, two or three following bytes.
        // C3h A9h starts as 3, and the loop makes it 3 * 64 + 29h = E9h, é.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = line[i + k];
            if ((n & 0xC0) != 0x80)
                fail(file, line_no, column, "invalid UTF-8 (byte " + hex2(n) + "h); save the file as UTF-8");
            c = (c << 6) | (n & 0x3F);
        }
        static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a character spelled with more bytes than it needs (C0h 80h would decode to 0),
        // the surrogates and values past the end of Unicode.
        if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            fail(file, line_no, column, "invalid UTF-8 sequence; save the file as UTF-8");
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    // Text of blanks and tabs alone has no first or last character to cut between, so it ends here
    // as empty.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool is_comment_or_blank(const std::string& line) {
    // Only for lines outside the character, colour and pixel rows. Inside those, '#' is data and
    // an empty line can be a row.
    std::string t = trim(line);
    return t.empty() || t[0] == '#';
}

// A header line without its trailing "# comment".
std::string header_text(const std::string& line) {
    // Without a '#', find gives npos and substr then takes the whole line.
    return trim(line.substr(0, line.find('#')));
}

bool parse_hex_byte(const std::string& s, int& value) {
    // Exactly two hex digits are let through, so stoul can neither throw nor exceed FFh. On false,
    // value is left as it was.
    if (s.size() != 2 || !isxdigit((unsigned char)s[0]) || !isxdigit((unsigned char)s[1])) return false;
    value = int(std::stoul(s, nullptr, 16));
    return true;
}

bool parse_size(const std::string& s, int& columns, int& rows) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    std::string a = trim(s.substr(0, x)), b = trim(s.substr(x + 1));
    // At most four digits a side keeps stoi from overflowing before the range is tested. The trims
    // let "80 x 25" pass as well as "80x25".
    if (a.empty() || b.empty() || a.size() > 4 || b.size() > 4) return false;
    if (a.find_first_not_of("0123456789") != std::string::npos) return false;
    if (b.find_first_not_of("0123456789") != std::string::npos) return false;
    columns = std::stoi(a);
    rows = std::stoi(b);
    return columns >= 1 && rows >= 1 && columns <= 1000 && rows <= 1000;
}

// True when "colours:" is the first line from `from` on that is no comment
// and not blank.
bool colours_header_at(const std::vector<std::string>& lines, size_t from) {
    while (from < lines.size() && is_comment_or_blank(lines[from])) ++from;
    // A start beyond the last line gives false, so the caller may pass an index without testing it
    // against a short file.
    return from < lines.size() && trim(lines[from]) == "colours:";
}

// The value after "key:" when the line is that key, else false.
bool key_value(const std::string& text, const char* key, std::string& value) {
    std::string k = key;
    // Text shorter than the key compares unequal, so the substr below starts within the text. A
    // key with nothing after it is still a match, with an empty value.
    if (text.compare(0, k.size(), k) != 0) return false;
    value = trim(text.substr(k.size()));
    return true;
}

// Letters for the colour layer of a written file, in the order they are
// handed out: the plain ones first, then accented capitals and small letters.
char32_t legend_letter(int index) {
    // These are the 93 printable ASCII characters other than the blank, which stands for the
    // default attribute, and '#', which would turn its legend line into a comment. Index 93 is
    // therefore the first to give an accented letter, U+00C0.
    static const std::string plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        "!$%&*+-/<=>?@[]^_{|}~:;,.'\"()`\\";
    if (index < int(plain.size())) return char32_t(plain[index]);
    return char32_t(0xC0 + index - int(plain.size()));  // À and on: 128 more
}

std::string byte_table(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out += "    ";
        std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
        out += buf;
        // A line ends after 16 bytes or at the last byte: 18 bytes make one full line and one of
        // two. No bytes give no text at all.
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    return out;
}

}  // namespace

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    // Without this skip the byte order mark would stick to the first line, and its "name:" would
    // not be recognised.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Steps over the '\n'. A text that ends in '\n' stops here without an extra empty line,
        // while empty lines in between are kept; "a\n\nb\n" gives three lines.
        start = end + 1;
    }
    return lines;
}

char32_t unicode_from_cp437(uint8_t byte) { return cp437[byte]; }

int cp437_from_unicode(char32_t c) {
    // Built once, on the first call. A control character such as a tab is not in the table and
    // gives -1, so parse_art reports it rather than storing a byte.
    static const std::map<char32_t, uint8_t> table = [] {
        std::map<char32_t, uint8_t> t;
        for (int b = 0; b < 256; ++b) t[cp437[b]] = uint8_t(b);
        for (const Alias& a : aliases) t.emplace(a.c, a.byte);
        return t;
    }();
    auto it = table.find(c);
    return it == table.end() ? -1 : it->second;
}

void append_utf8(std::string& out, char32_t c) {
    // The value picks one to four bytes, and each byte after the first carries six bits. U+2400
    // becomes E2h 90h 80h. The range is not tested here; decode and the tables hand over valid
    // characters.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool is_identifier(const std::string& name) {
    // The name goes into the generated C++ names and their include path, which is why both parsers
    // insist on this form. The casts are needed because the ctype functions are undefined for
    // negative char values.
    if (name.empty() || !(isalpha((unsigned char)name[0]) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) { return isalnum((unsigned char)ch) || ch == '_'; });
}

// Works in one pass: the header, then exactly as many character rows as the size says, then as
// many colour rows. The index i is shared by all the stages, and each leaves it on the first line
// it has not used.
Art parse_art(const std::string& text, const std::string& file) {
    std::vector<std::string> lines = split_lines(text);
    int n = int(lines.size());
    Art art;
    int default_attr = 0x07;
    std::map<char32_t, uint8_t> legend;
    // Set by "legend:" and cleared by the next name:, size: or default: line. Only while it is set
    // can a line that matches no key be a legend entry.
    bool in_legend = false;
    int i = 0;

    // Header, up to "chars:".
    for (;; ++i) {
        if (i == n) fail(file, n + 1, 1, "the file ends before \"chars:\"");
        if (is_comment_or_blank(lines[i])) continue;
        // The keys may come in any order, as long as "chars:" is last; a repeated name:, size: or
        // default: replaces the earlier value.
        std::string t = header_text(lines[i]);
        std::string value;
        int line_no = i + 1;
        if (key_value(t, "name:", value)) {
            if (!is_identifier(value))
                fail(file, line_no, 1, "name \"" + value + "\" is not a C++ identifier");
            art.name = value;
            in_legend = false;
        } else if (key_value(t, "size:", value)) {
            if (!parse_size(value, art.columns, art.rows))
                fail(file, line_no, 1, "size must be COLUMNSxROWS, 1 to 1000 each, as in 80x25");
            in_legend = false;
        } else if (key_value(t, "default:", value)) {
            if (!parse_hex_byte(value, default_attr))
                fail(file, line_no, 1, "default must be an attribute of 2 hex digits, as in 07");
            in_legend = false;
        } else if (key_value(t, "legend:", value)) {
            if (!value.empty()) fail(file, line_no, 1, "legend entries go on the lines after \"legend:\"");
            in_legend = true;
        } else if (key_value(t, "chars:", value)) {
            if (!value.empty()) fail(file, line_no, 1, "the rows go on the lines after \"chars:\"");
            break;
        } else if (in_legend) {
            // Decoded from the raw line rather than from t, so that the columns in messages count
            // from the real start of the line.
            std::vector<char32_t> entry = decode(lines[i], file, line_no);
            size_t first = 0;
            while (first < entry.size() && entry[first] == ' ') ++first;
            // There is such a character, because blank lines were skipped above.
            char32_t letter = entry[first];
            // Back to UTF-8, so that header_text can drop a trailing comment: "a 1F # sky" leaves
            // " 1F # sky" here and then "1F".
            std::string rest;
            for (size_t k = first + 1; k < entry.size(); ++k) append_utf8(rest, entry[k]);
            rest = header_text(rest);
            int attr;
            // The last two tests demand the blank after the letter; without them "a1F" would pass,
            // since its rest is a valid attribute.
            if (letter < 0x21 || letter == 0x7F || !parse_hex_byte(rest, attr) ||
                entry.size() < first + 2 || entry[first + 1] != ' ')
                fail(file, line_no, int(first) + 1,
                     "a legend line is a letter, a blank and an attribute of 2 hex digits, as in \"a 1F\"");
            // emplace refuses a letter that is already there. Two letters may share one attribute.
            if (!legend.emplace(letter, uint8_t(attr)).second)
                fail(file, line_no, int(first) + 1, "colour letter " + describe(letter) + " is defined twice");
        } else {
            fail(file, line_no, 1, "unknown header line; expected name:, size:, default:, legend: or chars:");
        }
    }
    int chars_line = i + 1;
    if (art.name.empty()) fail(file, chars_line, 1, "no \"name:\" before \"chars:\"");
    // parse_size accepts no zero, so 0 rows can only mean that no size was given.
    if (art.rows == 0) fail(file, chars_line, 1, "no \"size:\" before \"chars:\"");
    const int R = art.rows, C = art.columns;
    art.cells.assign(size_t(R) * C * 2, 0);
    // Each cell starts as a blank in the default attribute. The layers below overwrite only what
    // the file spells out, so rows may be short and a blank colour letter needs no work.
    for (int k = 0; k < R * C; ++k) {
        art.cells[k * 2] = 0x20;
        art.cells[k * 2 + 1] = uint8_t(default_attr);
    }
    const std::string size_text = std::to_string(C) + "x" + std::to_string(R);

    // Character layer: exactly R lines, taken as they are. A row that reads
    // "colours:" (a screen dump can hold one) is a row like any other when
    // the colour layer's header follows the R rows; otherwise it is taken
    // for that header, and the layer is short.
    ++i;
    // The rows take lines i to i + R - 1, so the header is looked for from i + R on, past comments
    // and blank lines. It has to be settled before the first row is judged.
    const bool header_after_rows = colours_header_at(lines, i + R);
    for (int r = 0; r < R; ++r, ++i) {
        if (i == n || (!header_after_rows && trim(lines[i]) == "colours:"))
            fail(file, i + 1, 1, "\"chars:\" has " + std::to_string(r) + " rows; size " + size_text + " needs " +
                                     std::to_string(R));
        std::vector<char32_t> row = decode(lines[i], file, i + 1);
        // Trailing blanks count too, so a row padded beyond the width is refused even if nothing
        // visible sticks out.
        if (int(row.size()) > C)
            fail(file, i + 1, C + 1, "row has " + std::to_string(row.size()) + " characters; size " + size_text +
                                         " allows " + std::to_string(C));
        for (int c = 0; c < int(row.size()); ++c) {
            int byte = cp437_from_unicode(row[c]);
            if (byte < 0) fail(file, i + 1, c + 1, "character " + describe(row[c]) + " has no code page 437 byte");
            // Even offsets hold characters and the odd ones after them attributes. At 80 columns,
            // r = 1 and c = 3 give (80 + 3) * 2 = 166.
            art.cells[(size_t(r) * C + c) * 2] = uint8_t(byte);
        }
    }
    while (i < n && is_comment_or_blank(lines[i])) ++i;
    if (i == n) fail(file, i + 1, 1, "the file ends before \"colours:\"");
    // Unlike the header lines above, this one cannot carry a trailing comment. colours_header_at
    // makes the same test, and the two must agree.
    if (trim(lines[i]) != "colours:")
        fail(file, i + 1, 1, "\"chars:\" has more than " + std::to_string(R) + " rows (size " + size_text +
                                 "), or \"colours:\" is missing");

    // Colour layer: exactly R lines of legend letters.
    ++i;
    // Each line counts as a row here, even an empty one, which leaves its whole row in the default
    // attribute.
    for (int r = 0; r < R; ++r, ++i) {
        if (i == n)
            fail(file, i + 1, 1, "\"colours:\" has " + std::to_string(r) + " rows; size " + size_text + " needs " +
                                     std::to_string(R));
        std::vector<char32_t> row = decode(lines[i], file, i + 1);
        if (int(row.size()) > C)
            fail(file, i + 1, C + 1, "row has " + std::to_string(row.size()) + " colour letters; size " +
                                         size_text + " allows " + std::to_string(C));
        for (int c = 0; c < int(row.size()); ++c) {
            if (row[c] == ' ') continue;
            auto it = legend.find(row[c]);
            if (it == legend.end())
                fail(file, i + 1, c + 1, "unknown colour letter " + describe(row[c]) + " (not in the legend)");
            art.cells[(size_t(r) * C + c) * 2 + 1] = it->second;
        }
    }
    for (; i < n; ++i)
        if (!is_comment_or_blank(lines[i]))
            fail(file, i + 1, 1, "\"colours:\" has more than " + std::to_string(R) + " rows (size " + size_text +
                                     ")");
    return art;
}

Font parse_font(const std::string& text, const std::string& file) {
    std::vector<std::string> lines = split_lines(text);
    int n = int(lines.size());
    Font font;
    font.glyphs.assign(256 * 16, 0);
    // Remembers which codes were given, since an all-zero glyph is a legal picture and cannot
    // serve as the mark of a missing one.
    std::array<bool, 256> seen{};
    int i = 0;
    while (i < n && is_comment_or_blank(lines[i])) ++i;
    std::string value;
    if (i == n || !key_value(header_text(lines[i]), "name:", value))
        fail(file, i + 1, 1, "a font sheet begins with \"name:\"");
    if (!is_identifier(value)) fail(file, i + 1, 1, "name \"" + value + "\" is not a C++ identifier");
    font.name = value;
    // The loop has no step of its own: the row loop inside moves i past each glyph.
    for (++i;; ) {
        while (i < n && is_comment_or_blank(lines[i])) ++i;
        if (i == n) break;
        std::string t = header_text(lines[i]);
        int code;
        // "glyph" without a code is trimmed to five characters and fails the compare, so substr(6)
        // is not reached beyond the end of the text.
        if (t.compare(0, 6, "glyph ") != 0 || !parse_hex_byte(trim(t.substr(6)), code))
            fail(file, i + 1, 1, "expected \"glyph XX\" with the code in 2 hex digits");
        if (seen[code]) fail(file, i + 1, 1, "glyph " + hex2(code) + " is given twice");
        seen[code] = true;
        int glyph_line = i + 1;
        ++i;
        for (int r = 0; r < 16; ++r, ++i) {
            if (i == n) fail(file, i + 1, 1, "glyph " + hex2(code) + " (line " + std::to_string(glyph_line) +
                                                 ") has " + std::to_string(r) + " rows; it needs 16");
            // Taken raw: a row that starts with '#' is pixels, so comments and blank lines may
            // stand between glyphs but not among the 16 rows of one.
            const std::string& row = lines[i];
            uint8_t bits = 0;
            for (int c = 0; c < int(row.size()); ++c) {
                // Tested before the shift below, so c is 0 to 7 there and the leftmost pixel lands
                // in bit 7: "#......#" gives 81h.
                if (c >= 8) fail(file, i + 1, c + 1, "a glyph row has 8 pixels");
                if (row[c] == '#') bits |= uint8_t(0x80 >> c);
                else if (row[c] != '.') fail(file, i + 1, c + 1, "a glyph pixel is '#' (set) or '.' (clear)");
            }
            if (row.size() < 8) fail(file, i + 1, int(row.size()) + 1, "a glyph row has 8 pixels");
            font.glyphs[code * 16 + r] = bits;
        }
    }
    // Sheets may list glyphs in any order, so gaps show only at the end; the lowest missing code
    // is the one reported.
    for (int code = 0; code < 256; ++code)
        if (!seen[code]) fail(file, n + 1, 1, "glyph " + hex2(code) + " is missing; a sheet has all 256");
    return font;
}

std::string write_art(const Art& art) {
    const int R = art.rows, C = art.columns;
    std::array<int, 256> count{};
    // Expects cells to hold rows * columns * 2 bytes, as parse_art leaves them.
    for (int k = 0; k < R * C; ++k) ++count[art.cells[k * 2 + 1]];
    std::vector<int> order;
    for (int a = 0; a < 256; ++a)
        if (count[a]) order.push_back(a);
    // The sort is stable and the attributes go in ascending, so equal counts keep that order and
    // the same cells give the same text. With 07h on 1500 cells, 1Fh on 400 and 70h on 100, the
    // default is 07, a is 1F and b is 70.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count[a] > count[b]; });
    int default_attr = order.empty() ? 0x07 : order[0];
    std::array<char32_t, 256> letter{};
    // Starts at 1 because order[0], the default, is written as a blank and needs no letter.
    for (size_t k = 1; k < order.size(); ++k) letter[order[k]] = legend_letter(int(k) - 1);

    std::string out = "name: " + art.name + "\n";
    out += "size: " + std::to_string(C) + "x" + std::to_string(R) + "\n";
    out += "default: " + hex2(default_attr) + "\n";
    out += "legend:\n";
    for (size_t k = 1; k < order.size(); ++k) {
        append_utf8(out, letter[order[k]]);
        out += " " + hex2(order[k]) + "\n";
    }
    out += "chars:\n";
    for (int r = 0; r < R; ++r) {
        // Trailing blanks are cut, as parse_art fills them in again. Only byte 20h counts: 00h and
        // FFh look blank too, but would come back as a different byte.
        int end = C;
        while (end > 0 && art.cells[(size_t(r) * C + end - 1) * 2] == 0x20) --end;
        for (int c = 0; c < end; ++c) append_utf8(out, cp437[art.cells[(size_t(r) * C + c) * 2]]);
        out += "\n";
    }
    out += "colours:\n";
    for (int r = 0; r < R; ++r) {
        // The same cut for the colours, made separately because a row's text and its colours can
        // end at different columns.
        int end = C;
        while (end > 0 && art.cells[(size_t(r) * C + end - 1) * 2 + 1] == default_attr) --end;
        for (int c = 0; c < end; ++c) {
            int a = art.cells[(size_t(r) * C + c) * 2 + 1];
            append_utf8(out, a == default_attr ? U' ' : letter[a]);
        }
        out += "\n";
    }
    return out;
}

std::string write_font(const Font& font) {
    std::string out = "name: " + font.name + "\n";
    // All 256 glyphs are written, unused ones included, because parse_font refuses a sheet with
    // gaps. The empty line before each is skipped on reading.
    for (int code = 0; code < 256; ++code) {
        out += "\nglyph " + hex2(code) + "\n";
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 8; ++c) out += (font.glyphs[code * 16 + r] & (0x80 >> c)) ? '#' : '.';
            out += "\n";
        }
    }
    return out;
}

// The array size is spelled with the two constants, so users of the table and its definition in
// art_source share one set of numbers.
std::string art_header(const Art& art, const std::string& origin) {
    const std::string& n = art.name;
    return "// Made by textart from " + origin + "; edit that file, not this one.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace art {\n\n"
           "constexpr int " + n + "_rows = " + std::to_string(art.rows) + ";\n"
           "constexpr int " + n + "_columns = " + std::to_string(art.columns) + ";\n"
           "// Cells row after row: character (code page 437), attribute.\n"
           "extern const uint8_t " + n + "[" + n + "_rows * " + n + "_columns * 2];\n\n"
           "}  // namespace art\n";
}

std::string art_source(const Art& art) {
    const std::string& n = art.name;
    // The include matters: a const array at namespace scope is local to its source file unless an
    // extern declaration comes first, and the header supplies that. It also fixes where the header
    // must be found, as art/NAME.h.
    return "#include \"art/" + n + ".h\"\n\nnamespace art {\n\nconst uint8_t " + n + "[" + n + "_rows * " + n +
           "_columns * 2] = {\n" + byte_table(art.cells) + "};\n\n}  // namespace art\n";
}

// A font always has 256 glyphs of 16 rows, so the size is written as a number and no constants are
// needed.
std::string font_header(const Font& font, const std::string& origin) {
    return "// Made by textart from " + origin + "; edit that file, not this one.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace art {\n\n"
           "// 8 x 16 glyphs of code page 437: 16 rows a glyph, bit 7 the leftmost pixel.\n"
           "extern const uint8_t " + font.name + "[256 * 16];\n\n}  // namespace art\n";
}

std::string font_source(const Font& font) {
    // Includes its header for the same reason as art_source; without the extern declaration, other
    // files could not link to the table.
    return "#include \"art/" + font.name + ".h\"\n\nnamespace art {\n\nconst uint8_t " + font.name +
           "[256 * 16] = {\n" + byte_table(font.glyphs) + "};\n\n}  // namespace art\n";
}

}  // namespace textart
