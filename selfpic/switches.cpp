// parse_switches: the command tail from the PSP, read four characters at a
// time at each "/" or "?". Switches compare without regard to case; the
// first entry of the table that matches acts.
#include <cstring>

#include "machine/pc.h"
#include "selfpic/adapters.h"
#include "selfpic/flow.h"
#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

enum class Switch { cga, ega, vga, hercules, version, keep_graphics, paradise, ati, trident, tseng, help, wait, key, oak, fade, vesa };

// `text` is in capitals, since only the tail's side is folded when the two are compared. Its
// length sets how much must match: "/W" leaves the next two characters free for digits.
struct SwitchEntry {
    const char* text;
    Switch action;
};

// Tried in this order at every switch position.
const SwitchEntry switch_table[] = {
    {"/CGA", Switch::cga},      {"/EGA", Switch::ega},     {"/VGA", Switch::vga},
    {"/HER", Switch::hercules}, {"/VER", Switch::version}, {"/DIS", Switch::keep_graphics},
    {"/PAR", Switch::paradise}, {"/ATI", Switch::ati},     {"/TRI", Switch::trident},
    {"/TNG", Switch::tseng},    {"?", Switch::help},       {"/W", Switch::wait},
    {"/KEY", Switch::key},      {"/OAK", Switch::oak},     {"/FAD", Switch::fade},
    {"/VSA", Switch::vesa},
};

char upper(uint8_t c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The comparison may read up to three characters past `at`; the zeros behind the copied tail match
// no entry.
bool matches(const char* text, int at) {
    for (int i = 0; text[i]; ++i)
        if (upper(selfpic_state.tail[at + i]) != text[i]) return false;
    return true;
}

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A super VGA switch: the chip for a 256-colour picture, plain VGA for the rest.
void choose_super_vga(uint16_t code) {
    // This needs the picture header read beforehand. With no plane count yet, every super VGA
    // switch would fall back to plain VGA.
    if (is_256_colour_picture()) {
        selfpic_state.run.adapter_code = code;
        selfpic_state.run.banked = 0xFF;
    } else {
        selfpic_state.run.adapter_code = adapter_vga;
    }
}

void read_wait_digits(int at) {
    // "/W5" waits 5 seconds and "/W25" goes from 2 to 2 * 10 + 5 = 25. Without a digit right after
    // the W, the earlier setting stays.
    if (!is_digit(selfpic_state.tail[at + 2])) return;
    selfpic_state.run.wait_seconds = uint16_t(selfpic_state.tail[at + 2] - '0');
    const uint8_t units = selfpic_state.tail[at + 3];
    if (is_digit(units)) selfpic_state.run.wait_seconds = uint16_t(selfpic_state.run.wait_seconds * 10 + (units - '0'));
}

// Each adapter switch overwrites `adapter_code`, so the last one on the command line decides.
void act(Switch s, int at) {
    switch (s) {
    case Switch::cga: selfpic_state.run.adapter_code = adapter_cga; break;
    case Switch::ega: selfpic_state.run.adapter_code = adapter_ega; break;
    case Switch::vga: selfpic_state.run.adapter_code = adapter_vga; break;
    case Switch::hercules: selfpic_state.run.adapter_code = adapter_hercules; break;
    case Switch::version:
        print_version();
        // This ends the program, so control does not run on into the next case.
        pc::dos_exit(0);
    case Switch::keep_graphics: selfpic_state.run.keep_graphics = 0xFF; break;
    case Switch::paradise: choose_super_vga(adapter_paradise); break;
    case Switch::ati: choose_super_vga(adapter_ati); break;
    case Switch::trident: choose_super_vga(adapter_trident); break;
    case Switch::tseng: choose_super_vga(adapter_tseng); break;
    case Switch::help:
        print_help();
        print_version();
        pc::dos_exit(0);
    case Switch::wait: read_wait_digits(at); break;
    case Switch::key: selfpic_state.run.key_ends_wait = 0xFFFF; break;
    case Switch::oak: choose_super_vga(adapter_oak); break;
    case Switch::fade: selfpic_state.run.fade = 0xFF; break;
    case Switch::vesa: choose_super_vga(adapter_vesa); break;
    }
}

void act_on_switch(int at) {
    for (const SwitchEntry& e : switch_table) {
        if (matches(e.text, at)) {
            act(e.action, at);
            return;
        }
    }
}

}  // namespace

// Function 6200h returns the PSP segment in BX. At offset 80h stand the tail's length byte and
// then its characters, so tail[1] is the first character.
void parse_switches() {
    pc::Registers r, out;
    r.ax = 0x6200;
    pc::call_interrupt(0x21, r, out);
    std::memset(selfpic_state.tail, 0, sizeof selfpic_state.tail);
    std::memcpy(selfpic_state.tail, pc::far_pointer(out.bx, 0x80), 128);
    // The length is capped at the 127 characters that fit behind the length byte.
    int count = selfpic_state.tail[0] > 127 ? 127 : selfpic_state.tail[0];
    int cursor = 1;
    while (count > 0) {
        if (selfpic_state.tail[cursor] != '/' && selfpic_state.tail[cursor] != '?') {
            ++cursor;
            --count;
            continue;
        }
        // A switch uses up four characters whether or not it is known. For " /W5 /KEY", count goes
        // 9, 8, 4, 0 and the cursor stops at 2 and 6. In "/W5/KEY" the second slash belongs to the
        // first four, so /KEY is not seen. The count may drop below 0 at the end of the tail,
        // which is why it is signed.
        count -= 4;
        act_on_switch(cursor);
        cursor += 4;
    }
}

}  // namespace selfpic
