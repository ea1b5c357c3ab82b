// The window's keyboard: host key events become set-1 scan codes in the
// keyboard controller's queue. Runs on SDL's dummy video driver, feeding
// events from the loop's own "is the program done" check.
#include <gtest/gtest.h>
#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/window.h"

namespace pc::host {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// Runs the window with these events queued; returns what reached the
// keyboard controller.
std::vector<ScanEntry> scans_for(const std::vector<SDL_Event>& events) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::unique_ptr<SharedState> state(new SharedState{});
    state->bda[0x49] = 3;
    state->bda[0x4A] = 80;
    state->bda[0x84] = 24;
    state->bda[0x85] = 16;
    WindowOptions options;
    options.sound = false;
    int passes = 0;
    const bool closed = run_window(*state, options, [&] {
        if (passes++ == 0)
            for (SDL_Event e : events) SDL_PushEvent(&e);
        return passes > 3;
    });
    EXPECT_FALSE(closed);
    std::vector<ScanEntry> out;
    ScanEntry s;
    while (state->scan_queue.pop(s)) out.push_back(s);
    return out;
}

std::vector<uint8_t> codes(const std::vector<ScanEntry>& s) {
    std::vector<uint8_t> c;
    for (const ScanEntry& e : s) c.push_back(e.scan);
    return c;
}

TEST(WindowKeys, MakeAndBreakCodesOfPlainExtendedAndKeypadKeys) {
    struct Case {
        SDL_Scancode sc;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, {0x1E, 0x9E}},
        {SDL_SCANCODE_ESCAPE, {0x01, 0x81}},
        {SDL_SCANCODE_RETURN, {0x1C, 0x9C}},
        {SDL_SCANCODE_F10, {0x44, 0xC4}},
        {SDL_SCANCODE_F12, {0x58, 0xD8}},
        {SDL_SCANCODE_KP_MINUS, {0x4A, 0xCA}},
        {SDL_SCANCODE_KP_PLUS, {0x4E, 0xCE}},
        {SDL_SCANCODE_KP_7, {0x47, 0xC7}},
        {SDL_SCANCODE_UP, {0xE0, 0x48, 0xE0, 0xC8}},
        {SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51, 0xE0, 0xD1}},
        {SDL_SCANCODE_DELETE, {0xE0, 0x53, 0xE0, 0xD3}},
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C, 0xE0, 0x9C}},
        {SDL_SCANCODE_RCTRL, {0xE0, 0x1D, 0xE0, 0x9D}},
        {SDL_SCANCODE_RALT, {0xE0, 0x38, 0xE0, 0xB8}},
        {SDL_SCANCODE_LSHIFT, {0x2A, 0xAA}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, c.sc), key(SDL_KEYUP, c.sc)})), c.expected)
            << SDL_GetScancodeName(c.sc);
}

TEST(WindowKeys, LayoutLettersCarryTheirCodePage437Character) {
    // A Swedish layout: the [ key types å, Shift+' types Ä, ; types ö.
    std::vector<ScanEntry> s = scans_for({
        key(SDL_KEYDOWN, SDL_SCANCODE_LEFTBRACKET), text("\xC3\xA5"), key(SDL_KEYUP, SDL_SCANCODE_LEFTBRACKET),
        key(SDL_KEYDOWN, SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT), text("\xC3\x84"),
        key(SDL_KEYUP, SDL_SCANCODE_APOSTROPHE),
        key(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON), text("\xC3\xB6"), key(SDL_KEYUP, SDL_SCANCODE_SEMICOLON),
        key(SDL_KEYDOWN, SDL_SCANCODE_B), text("b"), key(SDL_KEYUP, SDL_SCANCODE_B),
    });
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].scan, 0x1A);
    EXPECT_EQ(s[0].character, 0x86);
    EXPECT_EQ(s[1].scan, 0x9A);
    EXPECT_EQ(s[2].scan, 0x28);
    EXPECT_EQ(s[2].character, 0x8E);
    EXPECT_EQ(s[4].scan, 0x27);
    EXPECT_EQ(s[4].character, 0x94);
    EXPECT_EQ(s[6].scan, 0x30);
    EXPECT_EQ(s[6].character, 0);  // plain letters come from the BIOS's own table
}

TEST(WindowKeys, CtrlBreakAndPauseSendTheirWholeSequences) {
    EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE, KMOD_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_PAUSE)})),
              (std::vector<uint8_t>{0xE0, 0x46, 0xE0, 0xC6}));
    EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE), key(SDL_KEYUP, SDL_SCANCODE_PAUSE)})),
              (std::vector<uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
}

TEST(WindowKeys, HostKeysAreNotPassedOn) {
    // Alt+Enter (full screen) and Alt+F12 (snapshot) reach no program; the
    // Alt key itself does. The snapshot goes to the current directory.
    char dir[] = "/tmp/window_test_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir), 0);
    std::vector<ScanEntry> s = scans_for({
        key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_F12, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_F12, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT),
        key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT),
        key(SDL_KEYUP, SDL_SCANCODE_LALT),
    });
    const bool saved = access("snapshot-001.png", F_OK) == 0;
    std::remove("snapshot-001.png");
    ASSERT_EQ(chdir(old), 0);
    rmdir(dir);
    EXPECT_EQ(codes(s), (std::vector<uint8_t>{0x38, 0xB8}));
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace pc::host
