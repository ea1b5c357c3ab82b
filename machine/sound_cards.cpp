/*
 * Turns a card description such as "sb16:240,7,1" into checked settings, and supplies the defaults
 * and the help text. One table holds each card's defaults and the ports, IRQs and DMA channels it
 * accepts; the parser, the defaults and the error messages all read it. Parsing looks up the name,
 * loads that card's defaults, then replaces port, IRQ and DMA once all three have passed.
 */
#include "machine/sound_cards.h"

#include <cstdio>
#include <initializer_list>

#include "machine/find_named.h"
namespace pc {

namespace {

// Sets bit n for each n in the list: {0, 1, 3} gives 0Bh. Numbers must stay within 0 to 15 to fit
// the result.
constexpr uint16_t bits(std::initializer_list<int> list) {
    uint16_t b = 0;
    for (int n : list) b = uint16_t(b | 1u << n);
    return b;
}

// The Sound Blasters' 16-bit DMA channel: an SB16 has it beside its 8-bit one.
constexpr uint8_t sb16_high_dma = 5;

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A number of at most `digits` digits in `base` from text[at, end).
bool read_number(const std::string& text, size_t at, size_t end, int base, int digits, int& value) {
    // The empty case goes first, because end - at is unsigned and would wrap. The digit limit also
    // keeps the value from overflowing.
    if (at >= end || end - at > size_t(digits)) return false;
    value = 0;
    for (size_t i = at; i < end; ++i) {
        const int d = hex_digit(text[i]);
        // Digits are read as hex, so this also refuses an A in a decimal number.
        if (d < 0 || d >= base) return false;
        value = value * base + d;
    }
    return true;
}

std::string list_of(uint16_t set) {
    std::string out;
    for (int n = 0; n < 16; ++n)
        if (set & 1u << n) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

}  // namespace

// Defaults must lie within their own row's port range and masks: parse_sound_card returns them
// unchecked when the text has no settings.
const SoundCardKind sound_card_kinds[7] = {
    {"gus", card_gus, 0x220, 11, 1, 0x210, 0x260, bits({2, 3, 5, 7, 11, 12, 15}), uint8_t(bits({1, 3, 5, 6, 7}))},
    {"sb10", card_sb10, 0x220, 7, 1, 0x210, 0x260, bits({2, 3, 5, 7}), uint8_t(bits({0, 1, 3}))},
    {"sb20", card_sb20, 0x220, 5, 1, 0x220, 0x240, bits({2, 3, 5, 7}), uint8_t(bits({0, 1, 3}))},
    {"sbpro", card_sbpro, 0x220, 5, 1, 0x220, 0x240, bits({2, 5, 7, 10}), uint8_t(bits({0, 1, 3}))},
    {"sb16", card_sb16, 0x220, 5, 1, 0x220, 0x280, bits({2, 5, 7, 10}), uint8_t(bits({0, 1, 3}))},
    {"pas", card_pas, 0x388, 7, 3, 0x388, 0x388, bits({2, 3, 5, 7, 10, 11, 12, 15}),
     uint8_t(bits({0, 1, 3, 5, 6, 7}))},
    {"none", card_none, 0, 0, 0, 0, 0, 0, 0},
};

// A type that is not in the table yields the empty card. Only the SB16 gets a high DMA channel; 0
// stands for none.
SoundCard default_sound_card(uint8_t type) {
    for (const SoundCardKind& k : sound_card_kinds)
        if (k.type == type)
            return SoundCard{k.type, k.irq, k.dma, uint8_t(type == card_sb16 ? sb16_high_dma : 0), k.base, 1};
    return SoundCard{card_none, 0, 0, 0, 0, 0};
}

std::string sound_card_names() {
    std::string out;
    const size_t n = sizeof sound_card_kinds / sizeof sound_card_kinds[0];
    for (size_t i = 0; i < n; ++i)
        out += std::string(i == 0 ? "" : i + 1 < n ? ", " : " or ") + sound_card_kinds[i].name;
    return out;
}

// An unknown name leaves `card` untouched, but after a known one it already holds that card's
// defaults even if the settings are then refused.
bool parse_sound_card(const std::string& text, SoundCard& card, std::string& error) {
    const size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const SoundCardKind* kind = find_named(sound_card_kinds, name);
    if (!kind) {
        error = "a sound card: " + sound_card_names() + ", optionally with :PORT,IRQ,DMA (port in hex)";
        return false;
    }
    // The text form cannot express this field, so the caller's value is carried over the reset.
    const uint8_t resident = card.resident_driver;
    card = default_sound_card(kind->type);
    card.resident_driver = resident;
    if (colon == std::string::npos) return true;
    if (kind->type == card_none) {
        error = "no settings for \"none\"";
        return false;
    }
    const size_t c1 = text.find(',', colon + 1);
    // Without a first comma the second search is skipped, since npos + 1 would wrap to 0 and
    // search from the start.
    const size_t c2 = c1 == std::string::npos ? c1 : text.find(',', c1 + 1);
    int port = 0, irq = 0, dma = 0;
    // Exactly two commas are required, and c2 is tested before the numbers are read because they
    // depend on both positions.
    if (c2 == std::string::npos || text.find(',', c2 + 1) != std::string::npos ||
        !read_number(text, colon + 1, c1, 16, 3, port) || !read_number(text, c1 + 1, c2, 10, 2, irq) ||
        !read_number(text, c2 + 1, text.size(), 10, 1, dma)) {
        error = std::string("settings as PORT,IRQ,DMA with the port in hex, such as ") + kind->name + ":220,5,1";
        return false;
    }
    char range[64];
    // The remainder test keeps the 10h steps: 230h passes for an SB16, 235h does not.
    if (port < kind->first_port || port > kind->last_port || port % 0x10 != kind->first_port % 0x10) {
        if (kind->first_port == kind->last_port)
            std::snprintf(range, sizeof range, "%Xh", kind->first_port);
        else
            std::snprintf(range, sizeof range, "%Xh to %Xh in steps of 10h", kind->first_port, kind->last_port);
        error = std::string("a ") + kind->name + " port: " + range;
        return false;
    }
    // Two digits allow up to 99, so the bound comes before the shift, which is undefined from 32
    // on.
    if (irq > 15 || !(kind->irqs & 1u << irq)) {
        error = std::string("a ") + kind->name + " IRQ: " + list_of(kind->irqs);
        return false;
    }
    // One digit reaches at most 9; channels 8 and 9 have no bit in the 8-bit mask and are refused.
    if (!(kind->dmas & 1u << dma)) {
        error = std::string("a ") + kind->name + " DMA channel: " + list_of(kind->dmas);
        return false;
    }
    // The high DMA channel has no place in the text, so an SB16 keeps its default one.
    card.base = uint16_t(port);
    card.irq = uint8_t(irq);
    card.dma = uint8_t(dma);
    return true;
}

}  // namespace pc
