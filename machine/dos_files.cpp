// DOS names and files: names are looked up case-insensitively in the
// current directory (backslash separates folders; "..", absolute host
// paths and other drives than C: and Z: are refused), and handles map to
// host descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/internal.h"

namespace pc {

namespace {

constexpr int max_handles = 20;
int host_fd[max_handles] = {0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Finds `component` in `dir` ignoring case; exact matches win.
bool find_entry(const std::string& dir, const std::string& component, std::string& found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
        if (!ok && strcasecmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            ok = true;
        }
    }
    closedir(d);
    return ok;
}

}  // namespace

uint16_t resolve_dos_name(const char* name, std::string& host_path) {
    std::string n(name ? name : "");
    while (!n.empty() && (n.back() == ' ' || n.back() == '\r' || n.back() == '\n')) n.pop_back();
    std::string base;
    if (n.size() >= 2 && n[1] == ':') {
        char drive = char(n[0] & ~0x20);
        if (drive == 'Z') base = S->system_dir;
        else if (drive != 'C') return 3;
        n = n.substr(2);
    }
    for (char& c : n)
        if (c == '\\') c = '/';
    while (!n.empty() && n[0] == '/') n.erase(0, 1);
    if (n.empty()) return 2;
    std::string dir = base;
    size_t pos = 0;
    for (;;) {
        size_t slash = n.find('/', pos);
        std::string component = n.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        bool last = slash == std::string::npos;
        if (component.empty() || component == "." || component == "..") return 3;
        std::string found;
        if (!find_entry(dir, component, found)) {
            host_path = (dir.empty() ? "" : dir + "/") + component;
            return last ? 2 : 3;
        }
        dir = dir.empty() ? found : dir + "/" + found;
        if (last) break;
        pos = slash + 1;
    }
    host_path = dir;
    return 0;
}

bool dos_is_directory(const char* name) {
    service();
    std::string path;
    if (resolve_dos_name(name, path)) return false;
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint16_t dos_open(const char* name, uint8_t mode, uint16_t& handle) {
    service();
    handle = 0;
    std::string path;
    if (uint16_t e = resolve_dos_name(name, path)) return e;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 2;
    if (S_ISDIR(st.st_mode)) return 5;
    int flags = (mode & 3) == open_write ? O_WRONLY : (mode & 3) == open_read_write ? O_RDWR : O_RDONLY;
    int slot = 5;
    while (slot < max_handles && host_fd[slot] >= 0) ++slot;
    if (slot == max_handles) return 4;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 2 : errno == EMFILE ? 4 : 5;
    host_fd[slot] = fd;
    handle = uint16_t(slot);
    return 0;
}

uint16_t dos_close(uint16_t handle) {
    service();
    if (handle >= max_handles || host_fd[handle] < 0) return 6;
    if (handle > 2) ::close(host_fd[handle]);
    host_fd[handle] = -1;
    return 0;
}

uint16_t console_read(void* buffer, uint16_t count, uint16_t& got);

uint16_t dos_read(uint16_t handle, void* buffer, uint16_t count, uint16_t& got) {
    service();
    got = 0;
    if (handle == 0) return console_read(buffer, count, got);
    if (handle >= max_handles || host_fd[handle] < 0 || handle <= 2) return 6;
    ssize_t n = ::read(host_fd[handle], buffer, count);
    if (n < 0) return 5;
    got = uint16_t(n);
    return 0;
}

uint16_t dos_write(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
    service();
    done = 0;
    if (handle == 1 || handle == 2) {
        const char* p = static_cast<const char*>(buffer);
        for (uint16_t i = 0; i < count; ++i) tty_write(uint8_t(p[i]));
        if (S->headless) write_host_stream(handle, p, count);
        done = count;
        return 0;
    }
    if (handle >= max_handles || host_fd[handle] < 0) return 6;
    ssize_t n = ::write(host_fd[handle], buffer, count);
    if (n < 0) return 5;
    done = uint16_t(n);
    return 0;
}

uint16_t dos_seek(uint16_t handle, uint8_t method, int32_t offset, uint32_t& position) {
    service();
    position = 0;
    if (handle >= max_handles || host_fd[handle] < 0 || handle <= 2) return 6;
    if (method > 2) return 1;
    off_t r = ::lseek(host_fd[handle], offset, method == 0 ? SEEK_SET : method == 1 ? SEEK_CUR : SEEK_END);
    if (r < 0) return 0x19;
    position = uint32_t(r);
    return 0;
}

void close_all_files() {
    for (int i = 5; i < max_handles; ++i)
        if (host_fd[i] >= 0) {
            ::close(host_fd[i]);
            host_fd[i] = -1;
        }
}

}  // namespace pc
