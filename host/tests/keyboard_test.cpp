// The window's keyboard: host key events become set-1 scan codes in the
// keyboard controller's queue, fed straight into the translation.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/keyboard.h"
#include "machine/layout_letters.h"

namespace pc::host {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// What reaches the keyboard controller for these events, handled as the
// window handles a batch of them.
std::vector<ScanEntry> scans_for(const std::vector<SDL_Event>& events) {
    std::unique_ptr<SharedState> state(new SharedState{});
    Keyboard keyboard = keyboard_for(*state);
    for (const SDL_Event& e : events) key_event(keyboard, e);
    key_flush(keyboard);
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

TEST(Keyboard, MakeAndBreakCodesOfPlainExtendedAndKeypadKeys) {
    struct Case {
        SDL_Scancode sc;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, {0x1E, 0x9E}},
        {SDL_SCANCODE_Z, {0x2C, 0xAC}},
        {SDL_SCANCODE_0, {0x0B, 0x8B}},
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
        {SDL_SCANCODE_MUTE, {}},  // no such key on a PC keyboard
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, c.sc), key(SDL_KEYUP, c.sc)})), c.expected)
            << SDL_GetScancodeName(c.sc);
}

TEST(Keyboard, LayoutLettersCarryTheirCodePage437Character) {
    // A Swedish layout: the [ key types å, Shift+' types Ä, ; types ö.
    std::vector<ScanEntry> s = scans_for({
        key(SDL_KEYDOWN, SDL_SCANCODE_LEFTBRACKET), text("\xC3\xA5"), key(SDL_KEYUP, SDL_SCANCODE_LEFTBRACKET),
        key(SDL_KEYDOWN, SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT), text("\xC3\x84"),
        key(SDL_KEYUP, SDL_SCANCODE_APOSTROPHE),
        key(SDL_KEYDOWN, SDL_SCANCODE_SEMICOLON), text("\xC3\xB6"), key(SDL_KEYUP, SDL_SCANCODE_SEMICOLON),
        key(SDL_KEYDOWN, SDL_SCANCODE_B), text("b"), key(SDL_KEYUP, SDL_SCANCODE_B),
        // A key whose text never comes still sends its make code.
        key(SDL_KEYDOWN, SDL_SCANCODE_C),
    });
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].scan, 0x1A);
    EXPECT_EQ(s[0].character, 0x86);
    EXPECT_EQ(s[1].scan, 0x9A);
    EXPECT_EQ(s[2].scan, 0x28);
    EXPECT_EQ(s[2].character, 0x8E);
    EXPECT_EQ(s[4].scan, 0x27);
    EXPECT_EQ(s[4].character, 0x94);
    EXPECT_EQ(s[6].scan, 0x30);
    EXPECT_EQ(s[6].character, 0);  // plain letters come from the BIOS's own table
    EXPECT_EQ(s[8].scan, 0x2E);
}

TEST(Keyboard, TextWithoutAKeyIsTypedOnTheKeyTheLayoutTableNames) {
    // An input method's letters: the key script's table says where each
    // Swedish letter is; other characters go on the key left of 1.
    for (const LayoutLetter& l : layout_letters) {
        const std::vector<ScanEntry> s = scans_for({text(l.utf8)});
        ASSERT_EQ(s.size(), 2u) << l.utf8;
        EXPECT_EQ(s[0].scan, l.scan) << l.utf8;
        EXPECT_EQ(s[0].character, l.cp437) << l.utf8;
        EXPECT_EQ(s[1].scan, l.scan | 0x80) << l.utf8;
    }
    const std::vector<ScanEntry> e = scans_for({text("\xC3\xA9")});  // é
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].scan, 0x29);
    EXPECT_EQ(e[0].character, 0x82);
    EXPECT_TRUE(scans_for({text("x")}).empty());  // plain text without its key is dropped
}

TEST(Keyboard, TypedTextToCodePage437) {
    const struct {
        const char* utf8;
        uint8_t cp437;
    } cases[] = {
        {"\xC3\x87", 0x80},      // Ç, the first of the upper half
        {"\xC3\xBC", 0x81},      // ü
        {"\xE2\x94\x80", 0xC4},  // ─, three bytes
        {"\xC2\xA0", 0xFF},      // no-break space, the last
        {"a", 0},                // lower half: from the BIOS's table
        {"\xC3\xA5x", 0},        // more than one character
        {"\xC3", 0},             // cut short
        {"\xE2\x82\xAC", 0},     // €, not in the code page
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_of_text(c.utf8), c.cp437) << c.utf8;
}

TEST(Keyboard, CtrlBreakAndPauseSendTheirWholeSequences) {
    EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE, KMOD_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_PAUSE)})),
              (std::vector<uint8_t>{0xE0, 0x46, 0xE0, 0xC6}));
    EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, SDL_SCANCODE_PAUSE), key(SDL_KEYUP, SDL_SCANCODE_PAUSE)})),
              (std::vector<uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
    EXPECT_EQ(codes(scans_for({key(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN), key(SDL_KEYUP, SDL_SCANCODE_PRINTSCREEN)})),
              (std::vector<uint8_t>{0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA}));
}

}  // namespace
}  // namespace pc::host
