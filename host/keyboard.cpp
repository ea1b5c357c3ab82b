/*
 * Turns SDL key and text events into the scan code bytes of a PC keyboard and pushes them on the
 * machine's scan queue. SDL reports a key and the text it types as two events, so key_down holds
 * an ordinary key's make code back, and key_text sends it with the character when the text
 * arrives. key_event sends a held make without a character before it handles any other event,
 * which keeps the codes in the order of the keys. Presses that must not be followed by a break
 * code are remembered in a list until their release.
 */
#include "host/keyboard.h"

#include "machine/layout_letters.h"
#include "tools/textart/textart.h"

namespace pc::host {

namespace {

// Together with the lock keys: none of these types text, so key_down need not hold their make
// codes back.
bool is_modifier(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR: case SDL_SCANCODE_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

void send(Keyboard& k, uint8_t scan, uint8_t character = 0) {
    // A full queue drops the code, as a keyboard controller would.
    k.state->scan_queue.push(ScanEntry{scan, character});
}

// The E0 prefix and the break code carry no character; only the make code does. Releasing the up
// arrow (48h, extended) sends E0 C8.
void send_key(Keyboard& k, KeyCode code, bool release, uint8_t character = 0) {
    if (code.extended) send(k, 0xE0);
    send(k, release ? uint8_t(code.make | 0x80) : code.make, release ? 0 : character);
}

void send_waiting(Keyboard& k, uint8_t character) {
    if (k.make_waiting) send_key(k, k.waiting, false, character);
    k.make_waiting = false;
}

// Forgets the key as it finds it, so that the next press and release go through. The last entry
// fills the gap; the list's order does not matter.
bool take_swallowed(Keyboard& k, SDL_Scancode sc) {
    for (int i = 0; i < k.swallowed_count; ++i)
        if (k.swallowed[i] == sc) {
            k.swallowed[i] = k.swallowed[--k.swallowed_count];
            return true;
        }
    return false;
}

// With the list full the key is not noted, and its release is handled like any other.
void swallow(Keyboard& k, SDL_Scancode sc) {
    if (k.swallowed_count < int(sizeof k.swallowed / sizeof k.swallowed[0])) k.swallowed[k.swallowed_count++] = sc;
}

void key_text(Keyboard& k, const char* utf8) {
    // 0 for plain ASCII: a waiting key is then sent without a character, and text with no key
    // waiting is ignored.
    const uint8_t character = cp437_of_text(utf8);
    if (k.make_waiting) {
        send_waiting(k, character);
    } else if (character) {
        // Text from a key the host could not name (an input method, a
        // remapped key): type it on the key a Swedish keyboard has it on,
        // or on the key left of 1.
        const LayoutLetter* letter = layout_letter_for(character);
        const uint8_t scan = letter ? letter->scan : 0x29;
        // Make and break together, since no release of this key is to be expected from the host.
        send(k, scan, character);
        send(k, uint8_t(scan | 0x80));
    }
}

void key_down(Keyboard& k, const SDL_KeyboardEvent& e) {
    const SDL_Scancode sc = e.keysym.scancode;
    if (sc == SDL_SCANCODE_PAUSE) {
        // Noted once for each press: a release removes a single entry, so one added by a repeat
        // would stay and swallow a later release.
        if (e.repeat) return;
        swallow(k, sc);
        // Pause/Break sends its make and break at once: with Ctrl held it
        // is the Break key, E0 46 E0 C6; without, the Pause sequence.
        static const uint8_t brk[] = {0xE0, 0x46, 0xE0, 0xC6};
        // The second half is the first with bit 7 set: 1D 45 becomes 9D C5.
        static const uint8_t pause[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
        if (e.keysym.mod & KMOD_CTRL)
            for (uint8_t b : brk) send(k, b);
        else
            for (uint8_t b : pause) send(k, b);
        return;
    }
    if (sc == SDL_SCANCODE_PRINTSCREEN) {
        if (!e.repeat) swallow(k, sc);
        // Two makes, then their breaks in reverse order, so nothing is left to send on release. A
        // held key repeats the whole sequence.
        static const uint8_t print[] = {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA};
        for (uint8_t b : print) send(k, b);
        return;
    }
    const KeyCode code = key_code(sc);
    // A key with no code here sends nothing, now or on release.
    if (!code.make) return;
    // Sent at once, without waiting for text. The keypad's / does type text, but that is ASCII,
    // which key_text ignores when no key waits.
    if (is_modifier(sc) || code.extended) {
        send_key(k, code, false);
        return;
    }
    // key_event has already sent any earlier make, so none is overwritten here. A repeat comes
    // this way too and sends a further make.
    k.make_waiting = true;
    k.waiting = code;
}

void key_up(Keyboard& k, const SDL_KeyboardEvent& e) {
    const SDL_Scancode sc = e.keysym.scancode;
    if (take_swallowed(k, sc)) return;
    const KeyCode code = key_code(sc);
    if (code.make) send_key(k, code, true);
}

}  // namespace

// The make code of a key by its place on the keyboard, whatever letter the host's layout puts
// there; `extended` asks for an E0 prefix. A make of 0 means no code, which is also the answer for
// Pause and Print Screen: key_down deals with those before it asks.
KeyCode key_code(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return {letters[sc - SDL_SCANCODE_A], false};
    }
    // SDL numbers the digits 1 to 9 and then 0, as they lie on the keyboard: 1 gives 02h and 0
    // gives 02h + 9 = 0Bh.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {uint8_t(0x02 + (sc - SDL_SCANCODE_1)), false};
    // F10 gives 3Bh + 9 = 44h. F11 and F12 do not follow on from it, so they have cases of their
    // own below.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {uint8_t(0x3B + (sc - SDL_SCANCODE_F1)), false};
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return {0x01, false};
    case SDL_SCANCODE_MINUS: return {0x0C, false};
    case SDL_SCANCODE_EQUALS: return {0x0D, false};
    case SDL_SCANCODE_BACKSPACE: return {0x0E, false};
    case SDL_SCANCODE_TAB: return {0x0F, false};
    case SDL_SCANCODE_LEFTBRACKET: return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET: return {0x1B, false};
    case SDL_SCANCODE_RETURN: return {0x1C, false};
    case SDL_SCANCODE_LCTRL: return {0x1D, false};
    case SDL_SCANCODE_SEMICOLON: return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE: return {0x28, false};
    case SDL_SCANCODE_GRAVE: return {0x29, false};
    case SDL_SCANCODE_LSHIFT: return {0x2A, false};
    case SDL_SCANCODE_BACKSLASH: return {0x2B, false};
    // Shares its code with the backslash: the same key under two names, depending on the
    // keyboard's shape.
    case SDL_SCANCODE_NONUSHASH: return {0x2B, false};
    case SDL_SCANCODE_COMMA: return {0x33, false};
    case SDL_SCANCODE_PERIOD: return {0x34, false};
    case SDL_SCANCODE_SLASH: return {0x35, false};
    case SDL_SCANCODE_RSHIFT: return {0x36, false};
    case SDL_SCANCODE_KP_MULTIPLY: return {0x37, false};
    case SDL_SCANCODE_LALT: return {0x38, false};
    case SDL_SCANCODE_SPACE: return {0x39, false};
    case SDL_SCANCODE_CAPSLOCK: return {0x3A, false};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45, false};
    case SDL_SCANCODE_SCROLLLOCK: return {0x46, false};
    case SDL_SCANCODE_KP_7: return {0x47, false};
    case SDL_SCANCODE_KP_8: return {0x48, false};
    case SDL_SCANCODE_KP_9: return {0x49, false};
    case SDL_SCANCODE_KP_MINUS: return {0x4A, false};
    case SDL_SCANCODE_KP_4: return {0x4B, false};
    case SDL_SCANCODE_KP_5: return {0x4C, false};
    case SDL_SCANCODE_KP_6: return {0x4D, false};
    case SDL_SCANCODE_KP_PLUS: return {0x4E, false};
    case SDL_SCANCODE_KP_1: return {0x4F, false};
    case SDL_SCANCODE_KP_2: return {0x50, false};
    case SDL_SCANCODE_KP_3: return {0x51, false};
    case SDL_SCANCODE_KP_0: return {0x52, false};
    case SDL_SCANCODE_KP_PERIOD: return {0x53, false};
    case SDL_SCANCODE_NONUSBACKSLASH: return {0x56, false};
    case SDL_SCANCODE_F11: return {0x57, false};
    case SDL_SCANCODE_F12: return {0x58, false};
    // From here on the codes repeat those of other keys, here the main Enter's, and only the E0
    // prefix tells them apart.
    case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
    case SDL_SCANCODE_RCTRL: return {0x1D, true};
    case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
    case SDL_SCANCODE_RALT: return {0x38, true};
    case SDL_SCANCODE_HOME: return {0x47, true};
    case SDL_SCANCODE_UP: return {0x48, true};
    case SDL_SCANCODE_PAGEUP: return {0x49, true};
    case SDL_SCANCODE_LEFT: return {0x4B, true};
    case SDL_SCANCODE_RIGHT: return {0x4D, true};
    case SDL_SCANCODE_END: return {0x4F, true};
    case SDL_SCANCODE_DOWN: return {0x50, true};
    case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
    case SDL_SCANCODE_INSERT: return {0x52, true};
    case SDL_SCANCODE_DELETE: return {0x53, true};
    case SDL_SCANCODE_LGUI: return {0x5B, true};
    case SDL_SCANCODE_RGUI: return {0x5C, true};
    case SDL_SCANCODE_APPLICATION: return {0x5D, true};
    default: return {0, false};
    }
}

// Takes exactly one character of two or three UTF-8 bytes; ASCII, longer text and an empty string
// give 0. For å, C3 A5, it gets 3 << 6 | 25h = E5h, which is 86h in code page 437. Each byte is
// tested before the next is read, so a string that ends early is not read past its end.
uint8_t cp437_of_text(const char* utf8) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    uint32_t cp;
    if (p[0] >= 0xC0 && p[0] < 0xE0 && (p[1] & 0xC0) == 0x80 && p[2] == 0) {
        cp = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    } else if (p[0] >= 0xE0 && p[0] < 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && p[3] == 0) {
        cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    } else {
        return 0;
    }
    const int byte = textart::cp437_from_unicode(char32_t(cp));
    // Kept as an int up to here, so that a negative answer for a character without a code also
    // becomes 0.
    return byte >= 0x80 ? uint8_t(byte) : 0;
}

// Keeps a pointer to `state`, which must outlive the keyboard.
Keyboard keyboard_for(SharedState& state) { return Keyboard{&state, false, {}, {}, 0}; }

// For when no further event comes: a held make would otherwise wait for the next one.
void key_flush(Keyboard& k) { send_waiting(k, 0); }

// Drops the next release of `sc`, for a press that did not go to the program.
void key_swallow(Keyboard& k, SDL_Scancode sc) { swallow(k, sc); }

// For the å key of a Swedish keyboard, the press holds 1Ah back, the text sends 1Ah with character
// 86h, and the release sends 9Ah. Text is the one event that must not flush first, or the make
// would go without its character.
void key_event(Keyboard& k, const SDL_Event& e) {
    switch (e.type) {
    case SDL_TEXTINPUT: return key_text(k, e.text.text);
    case SDL_KEYDOWN: send_waiting(k, 0); return key_down(k, e.key);
    case SDL_KEYUP: send_waiting(k, 0); return key_up(k, e.key);
    default: send_waiting(k, 0);
    }
}

}  // namespace pc::host
