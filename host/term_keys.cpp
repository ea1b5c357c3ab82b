#include "host/term_keys.h"

#include "machine/internal.h"
#include "machine/layout_letters.h"
#include "textart.h"

namespace pc::host {

namespace {

constexpr uint8_t scan_esc = 0x01, scan_backspace = 0x0E, scan_tab = 0x0F, scan_enter = 0x1C;
constexpr uint8_t scan_ctrl = 0x1D, scan_left_shift = 0x2A, scan_alt = 0x38, scan_grave = 0x29;

TermKey press(uint8_t scan, uint8_t extended = 0, uint8_t modifiers = 0, uint8_t character = 0) {
    return TermKey{term_key_press, scan, extended, modifiers, character};
}

// The keys of the escape sequences: CSI with a final letter, SS3 with a
// final letter, and CSI with a number and "~".
struct FinalKey {
    uint8_t final;
    uint8_t scan;
    uint8_t extended;
    uint8_t character;
};
const FinalKey csi_letters[] = {
    {'A', 0x48, 1, 0}, {'B', 0x50, 1, 0}, {'C', 0x4D, 1, 0}, {'D', 0x4B, 1, 0}, {'H', 0x47, 1, 0},
    {'F', 0x4F, 1, 0}, {'E', 0x4C, 0, 0}, {'P', 0x3B, 0, 0}, {'Q', 0x3C, 0, 0}, {'R', 0x3D, 0, 0},
    {'S', 0x3E, 0, 0},
};
// In application keypad mode the keypad's keys come as SS3 sequences too.
const FinalKey ss3_letters[] = {
    {'A', 0x48, 1, 0},   {'B', 0x50, 1, 0},   {'C', 0x4D, 1, 0},   {'D', 0x4B, 1, 0},   {'H', 0x47, 1, 0},
    {'F', 0x4F, 1, 0},   {'P', 0x3B, 0, 0},   {'Q', 0x3C, 0, 0},   {'R', 0x3D, 0, 0},   {'S', 0x3E, 0, 0},
    {'p', 0x52, 0, '0'}, {'q', 0x4F, 0, '1'}, {'r', 0x50, 0, '2'}, {'s', 0x51, 0, '3'}, {'t', 0x4B, 0, '4'},
    {'u', 0x4C, 0, '5'}, {'v', 0x4D, 0, '6'}, {'w', 0x47, 0, '7'}, {'x', 0x48, 0, '8'}, {'y', 0x49, 0, '9'},
    {'n', 0x53, 0, '.'}, {'k', 0x4E, 0, '+'}, {'m', 0x4A, 0, '-'}, {'j', 0x37, 0, '*'}, {'o', 0x35, 1, '/'},
    {'M', 0x1C, 1, 0},   {'E', 0x4C, 0, 0},
};
struct TildeKey {
    uint8_t number;
    uint8_t scan;
    uint8_t extended;
};
const TildeKey csi_numbers[] = {
    {1, 0x47, 1},  {2, 0x52, 1},  {3, 0x53, 1},  {4, 0x4F, 1},  {5, 0x49, 1},  {6, 0x51, 1},  {7, 0x47, 1},
    {8, 0x4F, 1},  {11, 0x3B, 0}, {12, 0x3C, 0}, {13, 0x3D, 0}, {14, 0x3E, 0}, {15, 0x3F, 0}, {17, 0x40, 0},
    {18, 0x41, 0}, {19, 0x42, 0}, {20, 0x43, 0}, {21, 0x44, 0}, {23, 0x57, 0}, {24, 0x58, 0},
};
// The Linux console's F1-F5: CSI [ A to CSI [ E.
const uint8_t linux_function_keys[5] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// A key typed as one byte (after an Esc: with Alt).
bool from_byte(uint8_t c, bool alt, TermKey& key) {
    const uint8_t with_alt = alt ? mod_alt : 0;
    uint8_t scan;
    bool shift;
    switch (c) {
    case 0x1C: key = TermKey{term_key_quit, 0, 0, 0, 0}; return true;
    case 0x03: key = TermKey{term_key_break, 0, 0, 0, 0}; return true;
    case 0x0D: case 0x0A: key = press(scan_enter, 0, with_alt); return true;
    case 0x09: key = press(scan_tab, 0, with_alt); return true;
    case 0x08: case 0x7F: key = press(scan_backspace, 0, with_alt); return true;
    case 0x1B: key = press(scan_esc, 0, with_alt); return true;
    case 0x00: key = press(0x03, 0, mod_ctrl | with_alt); return true;   // Ctrl+2 (Ctrl+@)
    case 0x1D: key = press(0x1B, 0, mod_ctrl | with_alt); return true;   // Ctrl+]
    case 0x1E: key = press(0x07, 0, mod_ctrl | with_alt); return true;   // Ctrl+6 (Ctrl+^)
    case 0x1F: key = press(0x0C, 0, mod_ctrl | with_alt); return true;   // Ctrl+- (Ctrl+_)
    default: break;
    }
    if (c >= 0x01 && c <= 0x1A) {
        if (!scan_for_char(uint8_t('a' + c - 1), scan, shift)) return false;
        key = press(scan, 0, mod_ctrl | with_alt);
        return true;
    }
    if (c < 0x20 || c > 0x7E || !scan_for_char(c, scan, shift)) return false;
    // The character rides on the make code, so the BIOS types exactly it;
    // with Alt the BIOS makes its own Alt code.
    key = press(scan, 0, uint8_t((shift ? mod_shift : 0) | with_alt), alt ? 0 : c);
    return true;
}

// A character of code page 437's upper half, typed on the key a Swedish
// keyboard has it on (å ä ö and their capitals), or else on the key left of 1.
bool from_code_point(uint32_t u, TermKey& key) {
    if (u < 0x80) return from_byte(uint8_t(u), false, key);
    const int c = textart::cp437_from_unicode(char32_t(u));
    if (c < 0x80) return false;
    const LayoutLetter* l = layout_letter_for(uint8_t(c));
    key = l ? press(l->scan, 0, l->shift ? mod_shift : 0, uint8_t(c)) : press(scan_grave, 0, 0, uint8_t(c));
    return true;
}

// The numbers of a CSI sequence's parameters ("5", "1;5"); false for
// private or intermediate bytes, which no key sequence has.
bool csi_numbers_of(const TermKeyParser& p, int& first, int& second) {
    first = 1;
    second = 1;
    int n = 0, value = -1;
    for (int i = 0; i <= p.length; ++i) {
        const uint8_t b = i < p.length ? p.params[i] : ';';
        if (b >= '0' && b <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (b - '0');
            if (value > 9999) return false;
        } else if (b == ';') {
            if (n == 0 && value >= 0) first = value;
            if (n == 1 && value >= 0) second = value;
            ++n;
            value = -1;
        } else {
            return false;
        }
    }
    return n <= 2;
}

uint8_t modifiers_of(int parameter) {
    if (parameter < 2 || parameter > 16) return 0;
    const int m = parameter - 1;
    return uint8_t(((m & 1) ? mod_shift : 0) | ((m & 2) ? mod_alt : 0) | ((m & 4) ? mod_ctrl : 0));
}

bool csi_key(const TermKeyParser& p, uint8_t final, TermKey& key) {
    int first, second;
    if (!csi_numbers_of(p, first, second)) return false;
    const uint8_t mods = modifiers_of(second);
    if (final == '~') {
        for (const TildeKey& k : csi_numbers)
            if (k.number == first) {
                key = press(k.scan, k.extended, mods);
                return true;
            }
        return false;
    }
    if (final == 'Z') {  // back tab
        key = press(scan_tab, 0, uint8_t(mods | mod_shift));
        return true;
    }
    for (const FinalKey& k : csi_letters)
        if (k.final == final) {
            key = press(k.scan, k.extended, mods);
            return true;
        }
    return false;
}

}  // namespace

bool term_key_byte(TermKeyParser& p, uint8_t b, TermKey& key) {
    switch (p.state) {
    case TermKeyParser::ground:
        break;
    case TermKeyParser::escape:
        if (b == '[' || b == 'O') {
            p.state = b == '[' ? TermKeyParser::csi : TermKeyParser::ss3;
            p.length = 0;
            p.overflow = 0;
            return false;
        }
        if (b == 0x1B) {  // Esc Esc: the first was the Esc key; the second waits in its turn
            key = press(scan_esc);
            return true;
        }
        p.state = TermKeyParser::ground;
        if (b >= 0x80) break;
        return from_byte(b, true, key);
    case TermKeyParser::csi:
        if (p.length == 0 && !p.overflow && b == '[') {
            p.state = TermKeyParser::csi_linux;
            return false;
        }
        if (b >= 0x20 && b <= 0x3F) {
            if (p.length < sizeof p.params) p.params[p.length++] = b;
            else p.overflow = 1;
            return false;
        }
        p.state = TermKeyParser::ground;
        if (b >= 0x40 && b <= 0x7E) return !p.overflow && csi_key(p, b, key);
        break;  // a byte that cannot be in a sequence ends it and counts by itself
    case TermKeyParser::csi_linux:
        p.state = TermKeyParser::ground;
        if (b >= 'A' && b <= 'E') {
            key = press(linux_function_keys[b - 'A']);
            return true;
        }
        if (b >= 0x40 && b <= 0x7E) return false;
        break;
    case TermKeyParser::ss3:
        p.state = TermKeyParser::ground;
        for (const FinalKey& k : ss3_letters)
            if (k.final == b) {
                key = press(k.scan, k.extended, 0, k.character);
                return true;
            }
        if (b >= 0x40 && b <= 0x7E) return false;
        break;
    case TermKeyParser::utf8:
        if ((b & 0xC0) == 0x80) {
            p.code_point = p.code_point << 6 | (b & 0x3Fu);
            if (--p.utf8_left > 0) return false;
            p.state = TermKeyParser::ground;
            return from_code_point(p.code_point, key);
        }
        p.state = TermKeyParser::ground;
        break;  // cut short: the new byte counts by itself
    }
    // Ground: a byte by itself.
    p.state = TermKeyParser::ground;
    if (b == 0x1B) {
        p.state = TermKeyParser::escape;
        return false;
    }
    if (b >= 0xC2 && b <= 0xF4) {
        p.state = TermKeyParser::utf8;
        p.utf8_left = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        p.code_point = b & (b < 0xE0 ? 0x1Fu : b < 0xF0 ? 0x0Fu : 0x07u);
        return false;
    }
    if (b >= 0x80) return false;  // a stray continuation byte
    return from_byte(b, false, key);
}

bool term_key_waiting(const TermKeyParser& p) { return p.state != TermKeyParser::ground; }

bool term_key_timeout(TermKeyParser& p, TermKey& key) {
    const uint8_t state = p.state;
    p.state = TermKeyParser::ground;
    if (state == TermKeyParser::escape) {
        key = press(scan_esc, 0, 0);
        return true;
    }
    // Alt+[ and Alt+O look like the start of a sequence until the wait ends.
    if (state == TermKeyParser::csi && p.length == 0) return from_byte('[', true, key);
    if (state == TermKeyParser::ss3) return from_byte('O', true, key);
    return false;
}

int term_key_scans(const TermKey& key, ScanEntry out[12]) {
    int n = 0;
    auto put = [&](uint8_t scan, uint8_t character = 0) { out[n++] = ScanEntry{scan, character}; };
    if (key.kind == term_key_break) {
        put(scan_ctrl), put(0xE0), put(0x46), put(0xE0), put(0xC6), put(scan_ctrl | 0x80);
        return n;
    }
    if (key.kind != term_key_press) return 0;
    if (key.modifiers & mod_ctrl) put(scan_ctrl);
    if (key.modifiers & mod_alt) put(scan_alt);
    if (key.modifiers & mod_shift) put(scan_left_shift);
    if (key.extended) put(0xE0);
    put(key.scan, key.character);
    if (key.extended) put(0xE0);
    put(uint8_t(key.scan | 0x80));
    if (key.modifiers & mod_shift) put(scan_left_shift | 0x80);
    if (key.modifiers & mod_alt) put(scan_alt | 0x80);
    if (key.modifiers & mod_ctrl) put(scan_ctrl | 0x80);
    return n;
}

}  // namespace pc::host
