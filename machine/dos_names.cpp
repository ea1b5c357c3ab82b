// DOS names opened beneath their drive's folder. C: is the current directory
// (the magazine folder); Z: holds only the machine's own DOS programs.
// Backslash separates folders; each component is found ignoring case (an
// exact match wins); ".", ".." and other drives are refused. A magazine
// comes from strangers, so no name may reach a file outside its folder: the
// kernel resolves every name beneath the folder (openat2 with
// RESOLVE_BENEATH), and a symbolic link that leads out is not found. Where
// the kernel lacks openat2, each component is opened without following
// links at all.
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/internal.h"

namespace pc {

bool openat2_unavailable = false;

namespace {

// The machine's own DOS programs: the only names on drive Z:.
constexpr const char* system_programs[] = {"COMMAND.COM"};

constexpr uint16_t file_not_found = 2;
constexpr uint16_t path_not_found = 3;
constexpr uint16_t too_many_open = 4;
constexpr uint16_t access_denied = 5;

// `relative` (components joined by '/') opened beneath `root` with no link
// followed.
int open_without_links(int root, const std::string& relative, int flags) {
    int dir = fcntl(root, F_DUPFD_CLOEXEC, 0);
    size_t pos = 0;
    for (;;) {
        if (dir < 0) return -1;
        size_t slash = relative.find('/', pos);
        std::string component = relative.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        int next = slash == std::string::npos
                       ? openat(dir, component.c_str(), flags | O_NOFOLLOW | O_CLOEXEC)
                       : openat(dir, component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        close(dir);
        errno = saved;
        if (slash == std::string::npos) return next;
        dir = next;
        pos = slash + 1;
    }
}

int open_beneath(int root, const std::string& relative, int flags) {
    if (!openat2_unavailable) {
        open_how how;
        std::memset(&how, 0, sizeof how);
        how.flags = uint64_t(flags | O_CLOEXEC);
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
        long fd = syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
        if (fd >= 0 || errno != ENOSYS) return int(fd);
        openat2_unavailable = true;
    }
    return open_without_links(root, relative, flags);
}

bool is_system_program(const std::string& name) {
    for (const char* program : system_programs)
        if (strcasecmp(name.c_str(), program) == 0) return true;
    return false;
}

// The DOS error for a failed open of a name's last component.
uint16_t open_error(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY: return access_denied;
        case EMFILE:
        case ENFILE: return too_many_open;
        default: return file_not_found;  // gone, a link that leads out, a loop
    }
}

}  // namespace

// Finds `component` in the folder `dir` (which it closes) ignoring case;
// exact matches win.
bool find_dos_entry(int dir, const std::string& component, std::string& found) {
    DIR* d = fdopendir(dir);
    if (!d) {
        close(dir);
        return false;
    }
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


uint16_t open_dos_name(const char* name, int flags, int& fd, struct stat& st) {
    fd = -1;
    std::string n(name ? name : "");
    while (!n.empty() && (n.back() == ' ' || n.back() == '\r' || n.back() == '\n')) n.pop_back();
    bool system_drive = false;
    if (n.size() >= 2 && n[1] == ':') {
        char drive = char(n[0] & ~0x20);
        if (drive == 'Z') system_drive = true;
        else if (drive != 'C') return path_not_found;
        n = n.substr(2);
    }
    for (char& c : n)
        if (c == '\\') c = '/';
    while (!n.empty() && n[0] == '/') n.erase(0, 1);
    if (n.empty()) return file_not_found;
    if (system_drive && !is_system_program(n)) return n.find('/') == std::string::npos ? file_not_found : path_not_found;

    int root = open(system_drive ? shared_state->system_dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) return path_not_found;
    std::string relative;  // the components found so far, joined by '/'
    size_t pos = 0;
    for (;;) {
        size_t slash = n.find('/', pos);
        bool last = slash == std::string::npos;
        std::string component = n.substr(pos, last ? std::string::npos : slash - pos);
        if (component.empty() || component == "." || component == "..") {
            close(root);
            return path_not_found;
        }
        int dir = open_beneath(root, relative.empty() ? "." : relative, O_RDONLY | O_DIRECTORY);
        std::string found;
        if (dir < 0 || !find_dos_entry(dir, component, found)) {
            close(root);
            return last && dir >= 0 ? file_not_found : path_not_found;
        }
        relative += (relative.empty() ? "" : "/") + found;
        if (last) break;
        pos = slash + 1;
    }
    // Not blocking: a FIFO in the folder must not hold the machine.
    fd = open_beneath(root, relative, flags | O_NONBLOCK | O_NOCTTY);
    int error = errno;
    close(root);
    if (fd < 0) return open_error(error);
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
        close(fd);
        fd = -1;
        return access_denied;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return 0;
}

}  // namespace pc
