// libFuzzer target over the calculator's input: the "%f %c %f" scanner and
// the wrong result it leads to. Each input is what the user types at the
// prompt, byte by byte as keys (see `key_for`), with Enter after it; the
// console's line reads hand it to the scanner as DOS standard input.
//
// A fresh machine for each input. The run ends as the calculator ends: 0
// after a result or the wrong-operator message, 1 when the input holds no
// calculation, 3 on a floating-point fault, or 124 when it waits for more
// lines than were typed. Any other end, or a result line that does not end
// in a line end, is a fault.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "calc/calculation_input.h"
#include "calc/wrong_result.h"
#include "machine/testing.h"

namespace {

constexpr size_t max_keys = 300;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "calc_fuzz: %s\n", what);
    std::abort();
}

// Printable bytes are typed as they are; line ends and other control bytes
// are Enter, DEL is Backspace, and bytes past 127 are the Swedish letters.
std::string key_for(uint8_t byte) {
    static const char* const letters[] = {"\xC3\xA5", "\xC3\xA4", "\xC3\xB6", "\xC3\x85", "\xC3\x84", "\xC3\x96"};
    if (byte == '{') return "{{";
    if (byte >= 32 && byte < 127) return std::string(1, char(byte));
    if (byte == 8 || byte == 127) return "{Backspace}";
    if (byte < 32) return "{Enter}";
    return letters[byte % 6];
}

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pc::testing::Options options;
    options.timeout_seconds = 5;
    for (size_t i = 0; i < size && i < max_keys; ++i) options.keys += key_for(data[i]);
    options.keys += "{Enter}";
    pc::testing::Machine m(options);
    int code = m.run([] {
        calc::Calculation calculation;
        if (!calc::read_calculation(calculation)) return 1;
        calc::print_wrong_result(calculation);
        return 0;
    });
    check(code == 0 || code == 1 || code == 3 || code == 124, "unexpected end");
    if (code == 0) {
        const std::string output = m.console_output();
        check(ends_with(output, "\r\n") || ends_with(output, "PuNkAZZhmUtThErfUkkEr!!"), "result line cut");
    }
    return 0;
}
