/*
 * Saves a frame as a PNG in the user's data folder, named after the program and the local time.
 * save_capture runs the whole path: capture_dir picks the folder, make_dirs creates it, and
 * capture_name supplies names until one is new, which write_png then fills. It returns the file's
 * path, or an empty string on failure.
 */
#include "host/capture.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pc::host {

namespace {

// Makes every missing folder of an absolute path.
bool make_dirs(const std::string& path) {
    // Starting at 1 skips the leading slash, and going up to size() includes the last folder:
    // "/a/b" makes "/a", then "/a/b".
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the result must be checked to be a
    // folder.
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string capture_dir(const char* xdg_data_home, const char* home) {
    // Relative values are to be ignored, as if unset.
    if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/glomba/captures";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/glomba/captures";
    return "";
}

std::string capture_name(const char* program, const std::tm& when, int n) {
    std::string base = program ? program : "";
    // Drops DOS and Unix folders alike: "C:\GAMES\PLAY.EXE" ends up as "play.exe".
    const size_t cut = base.find_last_of("/\\:");
    if (cut != std::string::npos) base.erase(0, cut + 1);
    for (char& c : base) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    // Keeps the name from being empty or starting with a dot, which would hide the file: ".x"
    // becomes "pcrun.x".
    if (base.empty() || base[0] == '.') base = "pcrun" + base;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string name = base + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name + ".png";
}

std::string running_program(const SharedState& state) {
    int depth = state.depth;
    if (depth < 0 || depth >= max_depth) depth = 0;
    const char* name = state.process[depth].name;
    // The bounded length copes with a name that fills its array without a terminating zero.
    return std::string(name, strnlen(name, sizeof state.process[depth].name));
}

std::string save_capture(const Frame& frame, const std::string& program, std::string& why) {
    const char* home = std::getenv("HOME");
    // The user database is asked only when HOME is not an absolute path.
    const passwd* user = (home && home[0] == '/') ? nullptr : getpwuid(getuid());
    const std::string dir = capture_dir(std::getenv("XDG_DATA_HOME"), user ? user->pw_dir : home);
    if (dir.empty()) {
        why = "no home folder to keep screenshots in";
        return "";
    }
    if (!make_dirs(dir)) {
        why = "cannot make " + dir + ": " + std::strerror(errno);
        return "";
    }
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    for (int n = 1; n <= 99; ++n) {
        const std::string path = dir + "/" + capture_name(program.c_str(), when, n);
        // Claims the name first, so that a capture never replaces a file.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name moves on to the next number; other errors would recur.
            if (errno == EEXIST) continue;
            why = "cannot write " + path + ": " + std::strerror(errno);
            return "";
        }
        close(fd);
        if (write_png(path, frame, why)) return path;
        // Removes the claimed file, which would otherwise stay behind empty or incomplete.
        std::remove(path.c_str());
        return "";
    }
    why = "too many screenshots in this second";
    return "";
}

}  // namespace pc::host
