// The keyboard controller (port 60h), the BIOS's keyboard interrupt that
// turns set-1 scan codes into key codes in the BIOS buffer, and INT 16h.
#include <cstring>

#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

namespace {

// US layout: the character of each scan code without and with shift.
const char plain_chars[0x3A] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  0,   'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,  '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,   ' '};
// Indexed by scan code like plain_chars. Tab (0Fh) has 0 here because key_code answers Shift+Tab
// with 0F00h before it looks in this table.
const char shift_chars[0x3A] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   0,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};

// Bits of the BIOS shift-flag byte. The first four follow a key being held; the three locks flip
// on each press.
enum : uint8_t {
    right_shift = 1, left_shift = 2, ctrl = 4, alt = 8, scroll_lock = 16, num_lock = 32, caps_lock = 64
};

// Carries an E0h prefix over to the next interrupt, since each interrupt sees only one byte.
bool after_e0 = false;
// A character that replaces the layout's own in key_code; 0 means none. It is valid only while the
// interrupt for its scan code runs.
uint8_t override_char = 0;

// Keys a program has been given but whose interrupt has not run yet
// (key-script presses made inside this process).
ScanEntry local_queue[64];
// A ring: the oldest entry is at local_head and the next free one at (local_head + local_count) %
// 64.
int local_head = 0, local_count = 0;

// Gives a reference, so the interrupt code changes the shared byte itself.
uint8_t& shift_flags() { return shared_state->bda[bda::shift_flags]; }

// Offsets count from the start of the BIOS data area. The head and tail words hold such offsets
// themselves, so buffer_word(head) fetches the key that head points at.
uint16_t buffer_word(uint16_t offset) {
    uint16_t w;
    std::memcpy(&w, shared_state->bda + offset, 2);
    return w;
}
void set_buffer_word(uint16_t offset, uint16_t w) { std::memcpy(shared_state->bda + offset, &w, 2); }

// Lower case is enough, because callers pass entries of plain_chars.
bool is_letter(uint8_t c) { return (c >= 'a' && c <= 'z'); }

// Needs a scan code from 47h to 53h, which becomes index 0 to 12 of both tables. For 4Bh the index
// is 4: 4B34h ('4') with digits, 4B00h (Left) without.
uint16_t keypad_code(uint8_t scan, bool digits) {
    static const char digit_of[] = "789-456+1230.";
    static const uint16_t nav[] = {0x4700, 0x4800, 0x4900, 0x4A2D, 0x4B00, 0x4C00, 0x4D00,
                                   0x4E2B, 0x4F00, 0x5000, 0x5100, 0x5200, 0x5300};
    int i = scan - 0x47;
    if (digits) return uint16_t(scan << 8 | uint8_t(digit_of[i]));
    return nav[i];
}

// The BIOS key code of a make code, 0 for none.
uint16_t key_code(uint8_t scan, bool extended) {
    uint8_t f = shift_flags();
    bool shift = f & (left_shift | right_shift);
    if (extended) {
        if (scan == 0x1C) return (f & ctrl) ? 0x1C0A : 0x1C0D;
        if (scan == 0x35) return 0x352F;
        // 4Ah, 4Ch and 4Eh are the keypad's minus, 5 and plus, which have no E0h twin.
        if (scan >= 0x47 && scan <= 0x53 && scan != 0x4A && scan != 0x4E && scan != 0x4C) {
            // Keys without a case here, such as Up or Del, keep their plain code under Ctrl.
            if (f & ctrl) {
                switch (scan) {
                case 0x4B: return 0x7300;
                case 0x4D: return 0x7400;
                case 0x47: return 0x7700;
                case 0x4F: return 0x7500;
                case 0x49: return 0x8400;
                case 0x51: return 0x7600;
                }
            }
            return keypad_code(scan, false);
        }
        return 0;
    }
    // Comes before every test of the shift state, so the character is the same whatever is held:
    // scan 1Ah with character 86h gives 1A86h.
    if (override_char) return uint16_t(scan << 8 | override_char);
    if (scan >= 0x3B && scan <= 0x44) {
        uint8_t i = scan - 0x3B;
        // Alt wins over Ctrl, and Ctrl over Shift. F3 (3Dh) has i = 2: 6A00h with Alt, 6000h with
        // Ctrl, 5600h with Shift.
        if (f & alt) return uint16_t((0x68 + i) << 8);
        if (f & ctrl) return uint16_t((0x5E + i) << 8);
        if (shift) return uint16_t((0x54 + i) << 8);
        return uint16_t(scan << 8);
    }
    if (scan == 0x57 || scan == 0x58) return uint16_t((scan == 0x57 ? 0x85 : 0x86) << 8);
    if (scan >= 0x47 && scan <= 0x53) {
        // Shift reverses Num Lock: either alone gives digits, both together give the cursor keys.
        bool digits = ((f & num_lock) != 0) != shift;
        if (scan == 0x4A || scan == 0x4E) digits = true;
        if (f & ctrl) digits = false;
        if (scan == 0x4C && !digits) return 0;
        return keypad_code(scan, digits);
    }
    // Keeps the index inside the two tables, which have 3Ah entries.
    if (scan >= 0x3A) return 0;
    uint8_t c = uint8_t(plain_chars[scan]);
    if (c == 0) return 0;
    if (f & alt) {
        // The top row under Alt: '1' is scan 02h and gives 7800h, '=' is 0Dh and gives 8300h.
        if (scan >= 0x02 && scan <= 0x0D) return uint16_t((0x76 + scan) << 8);
        if (is_letter(c)) return uint16_t(scan << 8);
        return 0;
    }
    if (f & ctrl) {
        // Ctrl+C: scan 2Eh and 'c' - 'a' + 1 = 3 give 2E03h.
        if (is_letter(c)) return uint16_t(scan << 8 | (c - 'a' + 1));
        switch (scan) {
        case 0x01: return 0x011B;
        case 0x0E: return 0x0E7F;
        case 0x1C: return 0x1C0A;
        case 0x1A: return 0x1A1B;
        case 0x1B: return 0x1B1D;
        case 0x2B: return 0x2B1C;
        case 0x0C: return 0x0C1F;
        case 0x03: return 0x0300;
        case 0x07: return 0x071E;
        case 0x39: return 0x3920;
        }
        return 0;
    }
    bool upper = shift;
    // Caps Lock touches letters only, and with Shift held it brings back the small letter.
    if (is_letter(c) && (f & caps_lock)) upper = !upper;
    if (scan == 0x0F && shift) return 0x0F00;
    return uint16_t(scan << 8 | uint8_t(upper ? shift_chars[scan] : c));
}

// The flush comes first, so the zero word finds room and is the only key waiting. The break flag
// is set before INT 1Bh, so that a handler can already see it.
void ctrl_break() {
    keyboard_flush();
    kbd_buffer_put(0x0000);
    shared_state->bda[bda::break_flag] |= 0x80;
    process_state.break_pending = true;
    raise_interrupt(0x1B);
}

}  // namespace

// One slot always stays unused: head equal to tail means empty, so a put that would make them
// equal is refused.
bool kbd_buffer_put(uint16_t code) {
    uint16_t tail = buffer_word(bda::key_buffer_tail);
    uint16_t next = bda::next_key_slot(tail);
    if (next == buffer_word(bda::key_buffer_head)) return false;  // full: the key is lost
    set_buffer_word(tail, code);
    set_buffer_word(bda::key_buffer_tail, next);
    return true;
}

// Leaves `code` untouched when the buffer is empty. Without `remove` the head stays, and the next
// call gives the same key.
bool kbd_buffer_get(uint16_t& code, bool remove) {
    uint16_t head = buffer_word(bda::key_buffer_head);
    if (head == buffer_word(bda::key_buffer_tail)) return false;
    code = buffer_word(head);
    if (remove) set_buffer_word(bda::key_buffer_head, bda::next_key_slot(head));
    return true;
}

void bios_keyboard_irq() {
    uint8_t sc = shared_state->port60;
    if (sc == 0xE0) {
        after_e0 = true;
        return;
    }
    // The prefix counts for one byte only, so it is taken and cleared before anything else can
    // return.
    bool extended = after_e0;
    after_e0 = false;
    bool release = sc & 0x80;
    uint8_t scan = sc & 0x7F;
    uint8_t& f = shift_flags();
    auto modifier = [&](uint8_t bit) {
        if (release) f &= uint8_t(~bit);
        else f |= bit;
    };
    switch (scan) {
    // Keyboards send E0 2A and E0 36 around some extended keys without Shift being touched; these
    // must not change the flags.
    case 0x2A: if (!extended) modifier(left_shift); return;
    case 0x36: if (!extended) modifier(right_shift); return;
    case 0x1D: modifier(ctrl); return;
    case 0x38: modifier(alt); return;
    case 0x3A: if (!release) f ^= caps_lock; return;
    case 0x45: if (!release) f ^= num_lock; return;
    case 0x46:
        // Ctrl+Break arrives as E0 46 with Ctrl held; 46h without the prefix is Scroll Lock.
        if (!release && extended && (f & ctrl)) ctrl_break();
        else if (!release && !extended) f ^= scroll_lock;
        return;
    }
    if (release) return;
    uint16_t code = key_code(scan, extended);
    override_char = 0;
    // Code 0 means the key types nothing in this shift state. A full buffer drops the key without
    // a sign to the caller.
    if (code) kbd_buffer_put(code);
}

// Finds the lowest scan code that types c, so '*' becomes Shift+8 (09h) rather than the keypad key
// (37h). Characters below a space are refused, which also keeps the tables' zero entries from
// matching. On false the outputs are not set.
bool scan_for_char(uint8_t c, uint8_t& scan, bool& shift) {
    for (int i = 1; i < 0x3A; ++i) {
        if (uint8_t(plain_chars[i]) == c && c >= ' ') { scan = uint8_t(i); shift = false; return true; }
        if (uint8_t(shift_chars[i]) == c && c >= ' ') { scan = uint8_t(i); shift = true; return true; }
    }
    return false;
}

// The character goes with make codes only, never with a prefix or a release. Codes beyond 64
// waiting ones are dropped.
void press_scan_sequence(const uint8_t* scans, int n, uint8_t character) {
    for (int i = 0; i < n && local_count < 64; ++i) {
        bool make = !(scans[i] & 0x80) && scans[i] != 0xE0;
        local_queue[(local_head + local_count++) % 64] = ScanEntry{scans[i], make ? character : uint8_t(0)};
    }
    deliver_scan_codes();
}

void deliver_scan_codes() {
    // Tested again before each code, since a handler may have turned interrupts off. The depth
    // test keeps a handler that calls the machine from being interrupted by the next key.
    while (process_state.interrupts_on && process_state.interrupt_depth == 0) {
        ScanEntry e;
        if (local_count) {
            e = local_queue[local_head];
            local_head = (local_head + 1) % 64;
            --local_count;
        } else if (!shared_state->scan_queue.pop(e)) {
            return;
        }
        // Port 60h and the character must be in place before INT 09h, whose handler reads them.
        shared_state->port60 = e.scan;
        override_char = e.character;
        raise_interrupt(0x09);
        // Cleared here too, for a program's own handler that never reaches bios_keyboard_irq.
        override_char = 0;
    }
}

bool scan_codes_waiting() { return local_count > 0 || !shared_state->scan_queue.empty(); }

// ---------------------------------------------------------------- INT 16h
bool keyboard_peek(uint16_t& code) {
    service(Poll::keyboard);
    if (kbd_buffer_get(code, false)) return true;
    // The script gets its turn only when no key waits, so it cannot fill the buffer ahead of the
    // program.
    script_look();
    if (kbd_buffer_get(code, false)) return true;
    if (!shared_state->virtual_time) idle_look();
    return false;
}

uint16_t keyboard_read() {
    for (;;) {
        uint16_t code;
        service(Poll::keyboard);
        bool got = kbd_buffer_get(code, true);
        if (!got) {
            script_look();
            got = kbd_buffer_get(code, true);
        }
        if (got) {
            log_key_read(code);
            return code;
        }
        if (shared_state->virtual_time) {
            // Nothing can come but through time: step to the next event.
            uint64_t next = shared_state->next_irq0_ns;
            if (shared_state->script.active && shared_state->script.wait_until_ns > now_ns() &&
                shared_state->script.wait_until_ns < next)
                next = shared_state->script.wait_until_ns;
            // Machine time never goes backwards; an event already due is left to the next pass.
            if (next > now_ns()) set_virtual_now(next);
        } else {
            idle_wait();
        }
    }
}

// Moves the head up to the tail; the old key words stay in memory but are no longer reachable.
void keyboard_flush() { set_buffer_word(bda::key_buffer_head, buffer_word(bda::key_buffer_tail)); }

void keyboard_set_rate(uint8_t delay, uint8_t rate) {
    service();
    shared_state->keyboard_rate_delay = delay;
    shared_state->keyboard_rate_rate = rate;
}

uint8_t keyboard_shift_flags() {
    service(Poll::keyboard);
    return shift_flags();
}

uint16_t int16_keyboard(Registers& r) {
    switch (high(r.ax)) {
    case 0x00:
    case 0x10:
        r.ax = keyboard_read();
        return flag_interrupt;
    case 0x01:
    case 0x11: {
        uint16_t code;
        if (keyboard_peek(code)) {
            r.ax = code;
            return flag_interrupt;
        }
        // The zero flag tells the caller that no key waits; AX keeps its value.
        return flag_interrupt | flag_zero;
    }
    case 0x02:
    case 0x12:
        r.ax = word(high(r.ax), keyboard_shift_flags());
        return flag_interrupt;
    case 0x03:
        if (low(r.ax) == 0x05) keyboard_set_rate(high(r.bx), low(r.bx));
        return flag_interrupt;
    case 0x05:
        // The key to store comes in CX. AL returns 0 when it was stored and 1 when the buffer was
        // full; AH is kept.
        r.ax = word(high(r.ax), kbd_buffer_put(r.cx) ? 0 : 1);
        return flag_interrupt;
    default:
        return flag_interrupt;
    }
}

namespace {
// The keyboard controller: 60h the last scan code presented, 64h the status
// (bit 0: output buffer full while keys wait in its queue).
uint8_t keyboard_controller_read(uint16_t port) {
    if (port == 0x60) return shared_state->port60;
    return shared_state->scan_queue.empty() ? 0x1C : 0x1D;
}
}  // namespace

void register_keyboard_controller_ports() {
    register_ports(0x60, 0x60, keyboard_controller_read, nullptr);
    register_ports(0x64, 0x64, keyboard_controller_read, nullptr);
}

}  // namespace pc
