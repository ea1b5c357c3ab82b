// Key scripts: typed characters, named keys in braces, {wait MS},
// {snap FILE}, {text FILE} and {{ for a brace. The script runs on whenever
// the program looks at an empty keyboard, until it has pressed and
// released one key or comes to a {wait}; so it never races the program.
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/find_named.h"
#include "machine/internal.h"
#include "machine/layout_letters.h"

namespace pc {

namespace {

// `count` says how many bytes of `scans` are used; the rest are zero and must not be sent.
struct NamedKey {
    const char* name;
    uint8_t scans[8];
    int count;
};

// Each entry holds the press and the release, which is the make code plus 80h, with E0h repeated
// before both for extended keys. CtrlBreak and CtrlC keep Ctrl (1Dh) down around the inner key and
// let it go last (9Dh), so no modifier stays held afterwards.
const NamedKey named_keys[] = {
    {"Esc", {0x01, 0x81}, 2},
    {"Enter", {0x1C, 0x9C}, 2},
    {"Space", {0x39, 0xB9}, 2},
    {"Tab", {0x0F, 0x8F}, 2},
    {"Backspace", {0x0E, 0x8E}, 2},
    {"F1", {0x3B, 0xBB}, 2},
    {"F2", {0x3C, 0xBC}, 2},
    {"F3", {0x3D, 0xBD}, 2},
    {"F4", {0x3E, 0xBE}, 2},
    {"F5", {0x3F, 0xBF}, 2},
    {"F6", {0x40, 0xC0}, 2},
    {"F7", {0x41, 0xC1}, 2},
    {"F8", {0x42, 0xC2}, 2},
    {"F9", {0x43, 0xC3}, 2},
    {"F10", {0x44, 0xC4}, 2},
    {"F11", {0x57, 0xD7}, 2},
    {"F12", {0x58, 0xD8}, 2},
    {"Left", {0xE0, 0x4B, 0xE0, 0xCB}, 4},
    {"Right", {0xE0, 0x4D, 0xE0, 0xCD}, 4},
    {"Up", {0xE0, 0x48, 0xE0, 0xC8}, 4},
    {"Down", {0xE0, 0x50, 0xE0, 0xD0}, 4},
    {"Home", {0xE0, 0x47, 0xE0, 0xC7}, 4},
    {"End", {0xE0, 0x4F, 0xE0, 0xCF}, 4},
    {"PgUp", {0xE0, 0x49, 0xE0, 0xC9}, 4},
    {"PgDn", {0xE0, 0x51, 0xE0, 0xD1}, 4},
    {"Ins", {0xE0, 0x52, 0xE0, 0xD2}, 4},
    {"Del", {0xE0, 0x53, 0xE0, 0xD3}, 4},
    {"KPMinus", {0x4A, 0xCA}, 2},
    {"KPPlus", {0x4E, 0xCE}, 2},
    {"CtrlBreak", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}, 6},
    {"CtrlC", {0x1D, 0x2E, 0xAE, 0x9D}, 4},
};

void press_char(uint8_t c) {
    uint8_t scan;
    bool shift;
    // Tab needs its own case because scan_for_char refuses characters below a space.
    if (c == '\t') {
        scan = 0x0F;
        shift = false;
    } else if (!scan_for_char(c, scan, shift)) {
        // A character that no key types is skipped silently.
        return;
    }
    // Four bytes are the longest case: '!' becomes 2A 02 82 AA, Shift around the key's press and
    // release.
    uint8_t seq[4];
    int n = 0;
    if (shift) seq[n++] = 0x2A;
    seq[n++] = scan;
    seq[n++] = uint8_t(scan | 0x80);
    if (shift) seq[n++] = 0xAA;
    // Character 0 lets key_code work the character out from the shift state, so a Caps Lock that
    // is on reverses typed letters.
    press_scan_sequence(seq, n, 0);
}

// Runs a braced directive; returns true when it pressed a key or began a wait.
bool directive(const std::string& body) {
    if (body.rfind("wait ", 0) == 0) {
        // {wait 250} ends 250,000,000 ns from now. Text that is no number counts as 0, and the
        // wait is over at once.
        shared_state->script.wait_until_ns =
            now_ns() + uint64_t(std::strtoull(body.c_str() + 5, nullptr, 10)) * 1'000'000;
        return true;
    }
    // Snapshots and text dumps press nothing, so false lets script_look go on to the next item in
    // the same call.
    if (body.rfind("snap ", 0) == 0) {
        write_snapshot(body.substr(5));
        return false;
    }
    if (body.rfind("text ", 0) == 0) {
        write_text_dump(body.substr(5));
        return false;
    }
    if (const NamedKey* k = find_named(named_keys, body)) {
        press_scan_sequence(k->scans, k->count, 0);
        return true;
    }
    std::string msg = "pcrun: unknown key in script: {" + body + "}\n";
    // An unknown name is reported and skipped; the script goes on after it.
    write_host_stream(2, msg.data(), msg.size());
    return false;
}

}  // namespace

void script_look() {
    KeyScript& k = shared_state->script;
    while (k.active) {
        if (k.wait_until_ns > now_ns()) return;
        // Zero means no wait is pending; keyboard_read also looks at this field to choose its next
        // time step.
        k.wait_until_ns = 0;
        if (k.position >= k.length) {
            k.active = 0;
            return;
        }
        const char* p = k.text + k.position;
        uint8_t c = uint8_t(*p);
        // Line ends only lay out the script; pressing Enter takes {Enter}.
        if (c == '\n' || c == '\r') {
            ++k.position;
            continue;
        }
        if (c == '{') {
            if (k.position + 1 < k.length && p[1] == '{') {
                k.position += 2;
                press_char('{');
                return;
            }
            const char* end = static_cast<const char*>(std::memchr(p, '}', k.length - k.position));
            // The script is bounded by its length, so the search for the brace stops there.
            if (!end) {
                // Without a closing brace the rest of the script is dropped, and the next pass
                // ends it.
                k.position = k.length;
                continue;
            }
            std::string body(p + 1, end);
            // The position moves on before the directive runs, because a key press can deliver
            // interrupts at once and a handler that looks at the keyboard comes back into
            // script_look.
            k.position = uint32_t(end + 1 - k.text);
            if (directive(body)) return;
            continue;
        }
        for (const LayoutLetter& l : layout_letters) {
            size_t n = std::strlen(l.utf8);
            // The length is tested first, so the comparison never reads past the script's end.
            if (k.position + n <= k.length && std::memcmp(p, l.utf8, n) == 0) {
                k.position += uint32_t(n);
                // The character rides on the make code of the letter's key.
                const uint8_t shift_make[1] = {0x2A};
                const uint8_t make[1] = {l.scan};
                const uint8_t release[2] = {uint8_t(l.scan | 0x80), 0xAA};
                if (l.shift) press_scan_sequence(shift_make, 1, 0);
                // Only the make code carries the character: the first letter of the table sends
                // 1Ah with 86h, which key_code turns into 1A86h. Shift goes separately with
                // character 0.
                press_scan_sequence(make, 1, l.cp437);
                // Without Shift only the first byte is sent, so no stray Shift release follows.
                press_scan_sequence(release, l.shift ? 2 : 1, 0);
                return;
            }
        }
        ++k.position;
        press_char(c);
        return;
    }
}

}  // namespace pc
