// dostext: a UTF-8 text of the magazine's sources to a DOS text file in code
// page 437 with CR LF line ends. With --catalogue the text is also checked
// as the shell's catalogue and ends with a Ctrl-Z. A host tool of the build.
//
//   dostext [--catalogue] input.txt output
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "textart.h"

namespace {

struct Fault {
    std::string what;
};

// Decodes one UTF-8 character at `i`; throws on bad UTF-8.
char32_t next_utf8(const std::string& s, size_t& i) {
    unsigned char c = s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) throw Fault{"bad UTF-8"};
    char32_t value = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) throw Fault{"bad UTF-8"};
        value = value << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return value;
}

std::string to_cp437(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size();) {
        char32_t c = next_utf8(line, i);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        int byte = textart::cp437_from_unicode(c);
        if (byte < 0) throw Fault{"a character that code page 437 does not have"};
        out += char(byte);
    }
    return out;
}

bool is_number(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return false;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    return digits > 0 && digits <= 5 && (i == s.size() || s[i] == ' ');
}

// The shell stops on these at start-up; the build refuses them first.
void check_catalogue(const std::vector<std::string>& lines, const std::string& file) {
    auto fail = [&](size_t line, const std::string& what) {
        throw Fault{file + ":" + std::to_string(line + 1) + ": " + what};
    };
    if (lines.empty() || lines[0] == "[END]") fail(0, "the first line is free text and may not be [END]");
    size_t n = 1;
    int authors = 0;
    while (n < lines.size() && lines[n] != "[END]") ++authors, ++n;
    if (n == lines.size()) fail(n - 1, "no [END] line after the authors");
    if (authors > 20) fail(n, "more than 20 authors");
    ++n;
    if (n == lines.size()) fail(n - 1, "no entries after [END]");
    int entries = 0;
    for (; n < lines.size(); n += 4, ++entries) {
        if (n + 4 > lines.size()) fail(n, "an entry needs four lines: title, file, author, type");
        if (lines[n + 1].empty()) fail(n + 1, "an entry's file name is empty (an empty line?)");
        if (!is_number(lines[n + 2])) fail(n + 2, "the author number is not a number");
        if (!is_number(lines[n + 3])) fail(n + 3, "the type is not a number");
        if (std::stoi(lines[n + 2]) > authors) fail(n + 2, "there is no author of that number");
        if (std::stoi(lines[n + 3]) > 4) fail(n + 3, "types are 0 to 4");
    }
    if (entries > 250) std::cerr << file << ": warning: only the first 250 entries can be reached\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool catalogue = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--catalogue") catalogue = true;
        else args.push_back(a);
    }
    if (args.size() != 2) {
        std::cerr << "usage: dostext [--catalogue] input.txt output\n";
        return 2;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::cerr << args[0] << ": cannot read\n";
        return 1;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    std::vector<std::string> lines;
    std::string out;
    try {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            try {
                lines.push_back(to_cp437(line));
            } catch (const Fault& f) {
                throw Fault{args[0] + ":" + std::to_string(lines.size() + 1) + ": " + f.what};
            }
            start = end + 1;
        }
        if (catalogue) check_catalogue(lines, args[0]);
    } catch (const Fault& f) {
        std::cerr << f.what << "\n";
        return 1;
    }
    for (const std::string& line : lines) out += line + "\r\n";
    if (catalogue) out += '\x1A';

    std::ofstream to(args[1], std::ios::binary);
    to << out;
    if (!to) {
        std::cerr << args[1] << ": cannot write\n";
        return 1;
    }
    return 0;
}
