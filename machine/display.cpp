// Which display adapter the machine has, and the text forms pcrun takes
// for it and for the VESA BIOS's settings.
#include "machine/display.h"

#include <cctype>
#include <cstdlib>

#include "machine/internal.h"

namespace pc {

// The kind number is the index into this table, and parse_display stores the index it found as the
// kind, so the order must match DisplayKind. An entry left out would leave a null pointer at the
// end, which display_names and adapter_of would follow.
const Adapter* const adapter_table[display_kind_count] = {
    &vga_adapter,     &ega_adapter,         &cga_adapter,   &hercules_adapter, &mda_adapter,    &paradise_adapter,
    &ati_adapter,     &trident_adapter,     &trident8800_adapter, &tseng_adapter, &et3000_adapter, &oak_adapter,
};

const Adapter& adapter_of(const SharedState& s) {
    // Taken into a local so that the range check and the index see the same value. A number past
    // the table gives the VGA.
    const uint8_t kind = read_once(s.display.kind);
    return *adapter_table[kind < display_kind_count ? kind : uint8_t(display_vga)];
}

const Adapter& adapter() { return adapter_of(*S); }

Display default_display() {
    Display d{};
    d.kind = display_vga;
    d.vbe_granularity_kb = 64;
    d.vbe_pitch = 640;
    d.vbe_mode_count = 3;
    d.vbe_modes[0] = 0x100;
    d.vbe_modes[1] = 0x101;
    d.vbe_modes[2] = 0x103;
    return d;
}

std::string display_names() {
    std::string names;
    for (const Adapter* a : adapter_table) names += std::string(a->name) + ", ";
    return names + "vesa, or CHIP+vesa";
}

bool parse_display(const std::string& text, Display& display, std::string& error) {
    std::string chip = text;
    bool vesa = false;
    const size_t plus = text.find('+');
    if (text == "vesa") {
        chip = "vga";
        vesa = true;
    } else if (plus != std::string::npos && text.substr(plus) == "+vesa") {
        chip = text.substr(0, plus);
        vesa = true;
    }
    for (int k = 0; k < display_kind_count; ++k) {
        const Adapter& a = *adapter_table[k];
        if (chip != a.name) continue;
        // The chip is known but cannot carry a VESA BIOS, so the search ends in the error below
        // with the caller's display unchanged.
        if (vesa && !a.vga_class) break;
        display.kind = uint8_t(k);
        display.vesa = vesa;
        return true;
    }
    error = "a display: " + display_names() + " (a VESA BIOS goes only with VGA-class kinds)";
    return false;
}

namespace {

bool read_number(const std::string& text, int base, long lo, long hi, long& value) {
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, base);
    // strtol would skip leading blanks and take a sign; the test of the first character refuses
    // both, and *end refuses trailing text. A 0x prefix passes in base 16.
    return end && *end == 0 && value >= lo && value <= hi && std::isxdigit(uint8_t(text[0]));
}

bool vbe_mode_known(long mode) { return mode == 0x100 || mode == 0x101 || mode == 0x103 || mode == 0x105; }

}  // namespace

bool parse_vbe_granularity(const std::string& text, int& kb, std::string& error) {
    long v = 0;
    // v & (v - 1) clears the lowest set bit, so it is zero only for a power of two: 32 & 31 is 0,
    // while 48 & 47 is 32 and is refused.
    if (!read_number(text, 10, 4, 64, v) || (v & (v - 1))) {
        error = "a window granularity in KB: 4, 8, 16, 32 or 64";
        return false;
    }
    kb = int(v);
    return true;
}

bool parse_vbe_pitch(const std::string& text, int& bytes, std::string& error) {
    long v = 0;
    if (!read_number(text, 10, 640, 4096, v)) {
        error = "bytes per scan line, 640 to 4096";
        return false;
    }
    bytes = int(v);
    return true;
}

bool parse_vbe_modes(const std::string& text, Display& display, std::string& error) {
    // Filled as a copy, so that a bad item late in the list leaves the caller's modes as they
    // were.
    Display d = display;
    d.vbe_mode_count = 0;
    size_t at = 0;
    // The bound includes the end of the text, so an empty text or a trailing comma yields an empty
    // item, which read_number refuses. After the last item, at is one past the size and the loop
    // ends.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        long mode = 0;
        // The count is tested first, so a list that is too long stops before it writes past the
        // array.
        if (d.vbe_mode_count == max_vbe_modes || !read_number(text.substr(at, comma - at), 16, 0, 0xFFFF, mode) ||
            !vbe_mode_known(mode)) {
            error = "up to 8 VESA modes in hex, of 100, 101, 103 and 105, such as 100,101,103";
            return false;
        }
        d.vbe_modes[d.vbe_mode_count++] = uint16_t(mode);
        at = comma + 1;
    }
    display = d;
    return true;
}

}  // namespace pc
