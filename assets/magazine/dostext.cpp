// dostext: a UTF-8 text of the magazine's sources to a DOS text file in code
// page 437 with CR LF line ends. With --catalogue it ends with a Ctrl-Z, as
// the catalogue GLOMBA.CFG does (the build then checks the assembled
// magazine with tools/magcheck). A host tool of the build.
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
