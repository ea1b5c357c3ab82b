#include "calc/calculation_input.h"

#include <cstdint>
#include <cstdlib>

#include "calc/calc_state.h"
#include "calc/fpu_faults.h"
#include "calc/x87.h"
#include "machine/pc.h"

namespace calc {

namespace {

constexpr int end_of_input = -1;
constexpr char ctrl_z = 0x1A;  // ends a text stream, as in a C runtime's text mode

void start_input() { calc_state.input = InputBuffer{}; }

int next_char() {
    if (calc_state.input.pushed_back >= 0) {
        int c = calc_state.input.pushed_back;
        calc_state.input.pushed_back = -1;
        return c;
    }
    if (calc_state.input.ended) return end_of_input;
    if (calc_state.input.position == calc_state.input.length) {
        uint16_t got = 0;
        if (pc::dos_read(0, calc_state.input.bytes, sizeof calc_state.input.bytes, got) != 0 || got == 0) {
            calc_state.input.ended = true;
            return end_of_input;
        }
        calc_state.input.length = got;
        calc_state.input.position = 0;
    }
    char c = calc_state.input.bytes[calc_state.input.position++];
    if (c == ctrl_z) {
        calc_state.input.ended = true;
        return end_of_input;
    }
    return uint8_t(c);
}

void give_back(int c) {
    if (c != end_of_input) calc_state.input.pushed_back = c;
}

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

int skip_blanks() {
    int c = next_char();
    while (is_blank(c)) c = next_char();
    return c;
}

// The text of one number: sign, digits, point, digits, exponent. False when
// there is no number here or it breaks off (an "e" with no digits after it),
// or it is too long to hold.
constexpr int number_text_size = 96;

bool scan_number_text(char (&text)[number_text_size]) {
    int length = 0;
    bool fits = true;
    auto keep = [&](int c) {
        if (length < number_text_size - 1) text[length++] = char(c);
        else fits = false;
    };
    int c = skip_blanks();
    if (c == '+' || c == '-') { keep(c); c = next_char(); }
    int digits = 0;
    while (is_digit(c)) { keep(c); ++digits; c = next_char(); }
    if (c == '.') {
        keep(c);
        c = next_char();
        while (is_digit(c)) { keep(c); ++digits; c = next_char(); }
    }
    if (digits == 0) {
        give_back(c);
        return false;
    }
    if (c == 'e' || c == 'E') {
        keep(c);
        c = next_char();
        if (c == '+' || c == '-') { keep(c); c = next_char(); }
        int exponent_digits = 0;
        while (is_digit(c)) { keep(c); ++exponent_digits; c = next_char(); }
        if (exponent_digits == 0) {
            give_back(c);
            return false;
        }
    }
    give_back(c);
    text[length] = 0;
    return fits;
}

// Converts in extended precision and stores as a single on the x87, where
// a number too large for a single overflows.
bool read_single(float& value) {
    char text[number_text_size];
    if (!scan_number_text(text)) return false;
    clear_fpu_faults();
    long double wide = std::strtold(text, nullptr);
    value = x87_store_single(wide);
    stop_on_fpu_fault();
    return true;
}

}  // namespace

bool read_calculation(Calculation& calculation) {
    start_input();
    if (!read_single(calculation.a)) return false;
    int op = skip_blanks();
    if (op == end_of_input) return false;
    calculation.op = char(op);
    return read_single(calculation.b);
}

}  // namespace calc
