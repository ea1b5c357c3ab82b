// The window on SDL's dummy video driver (no display needed), fed events
// from the loop's own "is the program done" check.
#include <gtest/gtest.h>
#include <SDL.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"

namespace pc::host {
namespace {

// Zeroing the union first leaves every field not set here at 0, keysym.sym among them, so these
// events tell keys apart by scancode and modifier alone.
SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

// Names come in directory order, without dot entries. A folder that cannot be opened gives an
// empty list, so the caller's size check fails cleanly.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

TEST(Window, HostKeysAreNotPassedOnAndScreenshotsGoToTheDataFolder) {
    // Alt+Enter (fullscreen, twice), Alt+F11 (whole-number scaling) and
    // Alt+F12 (screenshot) reach no program; the Alt key itself does.
    char dir[] = "/tmp/window_test_XXXXXX";
    // mkdtemp writes the final name over the X's, so dir has to be a writable array.
    ASSERT_TRUE(mkdtemp(dir));
    setenv("XDG_DATA_HOME", dir, 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<SharedState> state(new SharedState{});
    // BIOS data area for text mode 3: 80 columns, last row 24 (25 rows), 16 lines a character,
    // which makes 25 * 16 = 400 lines.
    state->bda[0x49] = 3;
    state->bda[0x4A] = 80;
    state->bda[0x84] = 24;
    state->bda[0x85] = 16;
    std::snprintf(state->process[0].name, sizeof state->process[0].name, "C:\\GLOMBA.DAT");
    const std::vector<SDL_Event> events = {
        key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_LALT),    key(SDL_KEYUP, SDL_SCANCODE_F12, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_LALT),    key(SDL_KEYUP, SDL_SCANCODE_F11, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT),
        key(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE),
    };
    WindowOptions options;
    options.sound = false;
    int passes = 0;
    const bool closed = run_window(*state, options, [&] {
        // The events are pushed from inside the running loop, on the first check only. The check
        // answers true on its fourth call, which leaves the loop passes in which to handle them.
        if (passes++ == 0)
            for (SDL_Event e : events) SDL_PushEvent(&e);
        return passes > 3;
    });
    unsetenv("XDG_DATA_HOME");
    // False means the run ended through the check, not because the window was closed.
    EXPECT_FALSE(closed);

    std::vector<uint8_t> scans;
    ScanEntry s;
    while (state->scan_queue.pop(s)) scans.push_back(s.scan);
    // Alt's make code 0x38 and its break code 0x38 + 0x80 = 0xB8; the eight F11, F12 and Enter
    // events must add nothing.
    EXPECT_EQ(scans, (std::vector<uint8_t>{0x38, 0xB8}));

    const std::string captures = std::string(dir) + "/glomba/captures";
    const std::vector<std::string> saved = files_in(captures);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].rfind("glomba.dat-", 0), 0u) << saved[0];
    // The time in the name varies, so only the length is compared: 11 + 8 + 1 + 6 + 4 = 30
    // characters.
    EXPECT_EQ(saved[0].size(), std::string("glomba.dat-YYYYMMDD-HHMMSS.png").size()) << saved[0];
    // rmdir takes only empty folders, so removal goes from the innermost outwards.
    std::remove((captures + "/" + saved[0]).c_str());
    rmdir(captures.c_str());
    rmdir((std::string(dir) + "/glomba").c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace pc::host
