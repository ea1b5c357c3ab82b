// A terminal's keyboard bytes as PC keys. The terminal sends characters,
// control bytes, UTF-8 and escape sequences for the keys that have no
// character (arrows, Home, End, PgUp, PgDn, F1-F12, the keypad), and never
// a release, so each key becomes a make and a break at once, wrapped in
// the makes and breaks of its modifiers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/state.h"

namespace pc::host {

enum TermKeyKind : uint8_t {
    term_key_press = 1,  // a PC key
    term_key_break = 2,  // Ctrl+C: Ctrl+Break for the program
    term_key_quit = 3,   // Ctrl+\, a key no DOS program gets: ends the run
};
enum TermModifier : uint8_t { mod_shift = 1, mod_alt = 2, mod_ctrl = 4 };

struct TermKey {
    uint8_t kind;
    uint8_t scan;       // set-1 make code
    uint8_t extended;   // 1: sent with an E0h prefix
    uint8_t modifiers;  // TermModifier bits
    uint8_t character;  // the code page 437 character it typed; 0: the BIOS's own by scan code
};

// How long a lone Esc waits for the rest of a sequence.
constexpr int lone_escape_ms = 40;

struct TermKeyParser {
    enum State : uint8_t { ground, escape, csi, csi_linux, ss3, utf8 };
    uint8_t state = ground;
    uint8_t length = 0;      // parameter bytes kept
    uint8_t overflow = 0;    // more parameter bytes came than fit: the sequence is ignored
    uint8_t params[16] = {};
    uint32_t code_point = 0;
    uint8_t utf8_left = 0;
};

// Feeds one byte; true when it completed a key, which is in `key`.
bool term_key_byte(TermKeyParser& parser, uint8_t byte, TermKey& key);
// True while a lone Esc (or a sequence cut short) waits for more bytes.
bool term_key_waiting(const TermKeyParser& parser);
// Ends the wait: a lone Esc becomes the Esc key, Esc [ and Esc O Alt+[ and
// Alt+O; a longer part of a sequence is dropped.
bool term_key_timeout(TermKeyParser& parser, TermKey& key);

// The scan codes of a key, modifiers included, in the order a keyboard
// sends them; returns their number (at most 12).
int term_key_scans(const TermKey& key, ScanEntry out[12]);

}  // namespace pc::host
