// The magazine folder on the host, looked at as the machine's DOS looks at
// it: names found case-insensitively, folders parted by backslashes, no
// drive but C:, no "." or "..", and nothing reached through a link that
// leads out of the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/internal.h"
#include "magcheck.h"

namespace magcheck {

namespace fs = std::filesystem;

namespace {
// The folder as given on the command line, which host paths are built from. folder_real beside it
// is the same folder with its links resolved, used only to tell whether a path lies inside;
// set_folder sets both together.
std::string folder = ".";
fs::path folder_real;

// Finds `component` in `dir` as the machine's DOS does.
bool find_entry(const std::string& dir, const std::string& component, std::string& found) {
    // O_DIRECTORY makes the open fail on a plain file, so a name that treats A.TXT as a folder
    // ends as "no such file".
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 && pc::find_dos_entry(fd, component, found);
}

// Resolves every link in the path, then compares it with folder_real part by part, not letter by
// letter: /mag2/a is not inside /mag. A path that cannot be resolved, such as a link to nothing,
// counts as outside.
bool inside_folder(const std::string& host_path) {
    std::error_code error;
    fs::path real = fs::canonical(host_path, error);
    if (error) return false;
    auto [end, rest] = std::mismatch(folder_real.begin(), folder_real.end(), real.begin(), real.end());
    return end == folder_real.end();
}

// The characters DOS takes in a file name besides letters and digits.
bool dos_name_char(unsigned char c) {
    // Bytes from 128 up pass whatever they show on screen. The parameter is unsigned because
    // isalnum must not be given a negative value.
    return std::isalnum(c) || c >= 128 || std::strchr("!#$%&'()-@^_`{}~", c);
}
}  // namespace

// Must run before any lookup: while folder_real is empty, inside_folder finds nothing to differ
// from and takes every path as inside.
void set_folder(const std::string& path) {
    folder = path;
    std::error_code error;
    folder_real = fs::canonical(path, error);
}

// Walks the name one folder at a time, matching each part against what is on disk. host_path is
// written only on success, why only on failure.
bool find_in_folder(const std::string& dos_name, std::string& host_path, std::string& why) {
    std::string n = dos_name;
    while (!n.empty() && (n.back() == ' ' || n.back() == '\r' || n.back() == '\n')) n.pop_back();
    if (n.size() >= 2 && n[1] == ':') {
        // Clearing bit 20h turns a small letter into its capital, so "c:" (63h) and "C:" (43h)
        // both pass.
        if ((n[0] & ~0x20) != 'C') {
            why = "names another drive";
            return false;
        }
        n = n.substr(2);
    }
    // After this and the next loop "C:\TEXTS\A.TXT" has become "TEXTS/A.TXT": a name from the root
    // and one without a leading backslash mean the same file.
    for (char& c : n)
        if (c == '\\') c = '/';
    while (!n.empty() && n[0] == '/') n.erase(0, 1);
    if (n.empty()) {
        why = "no file named";
        return false;
    }
    std::string dir = folder;
    size_t pos = 0;
    for (;;) {
        size_t slash = n.find('/', pos);
        std::string component = n.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // An empty part comes from a doubled or a trailing separator, as in "TEXTS\\A.TXT" or
        // "TEXTS\".
        if (component.empty() || component == "." || component == "..") {
            why = "names a folder outside the magazine";
            return false;
        }
        std::string found;
        if (!find_entry(dir, component, found)) {
            why = "no such file";
            return false;
        }
        // Adds the name as the disk spells it, since the host may tell capitals from small
        // letters. The check that follows runs for each part, so a link leading out is caught
        // before anything behind it is searched.
        dir += "/" + found;
        if (!inside_folder(dir)) {
            why = "a link that leaves the magazine folder";
            return false;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    host_path = dir;
    return true;
}

bool is_present_file(const std::string& dos_name, std::string& host_path, std::string& why) {
    if (!find_in_folder(dos_name, host_path, why)) return false;
    struct stat st;
    if (stat(host_path.c_str(), &st) != 0) {
        why = "cannot be looked at";
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "a folder, not a file";
        return false;
    }
    // Has to come before the open below: opening a named pipe would wait for a writer and hang the
    // check.
    if (!S_ISREG(st.st_mode)) {
        why = "not a plain file";
        return false;
    }
    std::ifstream in(host_path, std::ios::binary);
    if (!in) {
        why = "cannot be opened for reading";
        return false;
    }
    return true;
}

// Reports the first fault only, going through the name part by part, and within a part looking for
// blanks, then refused characters, then the length.
std::string untypable(const std::string& dos_name) {
    std::string n = dos_name;
    if (n.size() >= 2 && n[1] == ':') n = n.substr(2);
    if (!n.empty() && n[0] == '\\') n.erase(0, 1);
    size_t start = 0;
    for (;;) {
        size_t slash = n.find('\\', start);
        std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.find(' ') != std::string::npos) return "has a blank in it";
        for (unsigned char c : part)
            if (c != '.' && !dos_name_char(c)) {
                char text[48];
                if (c < 32 || c == 127) std::snprintf(text, sizeof text, "has the control character %02Xh", c);
                else std::snprintf(text, sizeof text, "has the character %c, which DOS refuses", c);
                return text;
            }
        // The base ends at the first dot, so a second dot falls into the extension and is refused
        // there: "A.B.C" gives "A" and "B.C". "README" and "README." both pass with an empty
        // extension.
        size_t dot = part.find('.');
        std::string base = part.substr(0, dot);
        std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
        if (base.empty() || base.size() > 8 || extension.size() > 3 || extension.find('.') != std::string::npos)
            return "is no 8.3 name (up to eight characters, a dot and up to three)";
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return "";
}

namespace {
// A failed read returns 0 just as the end of the file does. The result fits 16 bits because no
// more than size bytes are asked for.
uint16_t read_host(uint16_t handle, uint8_t* buffer, uint16_t size) {
    ssize_t got = ::read(handle, buffer, size);
    return got > 0 ? uint16_t(got) : 0;
}
}  // namespace

bool open_host_text(shell::TextFile& file, const std::string& host_path) {
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The shell's text file keeps a 16-bit handle; a larger descriptor would be cut down to the
    // number of some other file.
    if (fd > 0xFFFF) {
        ::close(fd);
        return false;
    }
    shell::text_attach(file, read_host, uint16_t(fd));
    return true;
}

// Call it once, and only after open_host_text has returned true, or it closes a descriptor that is
// not this file's.
void close_host_text(shell::TextFile& file) { ::close(file.handle); }

bool read_start(const std::string& host_path, size_t max, std::string& bytes) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return false;
    bytes.assign(max, '\0');
    in.read(bytes.data(), std::streamsize(max));
    // A file shorter than max sets the end and fail flags but not bad, so it still counts as read;
    // the resize then cuts the buffer to what arrived.
    if (in.bad()) return false;
    bytes.resize(size_t(in.gcount()));
    return true;
}

long long file_size(const std::string& host_path) {
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

}  // namespace magcheck
