// The sound cards the machine can have, what settings each could be
// jumpered to, and the text form pcrun takes them in: CARD[:PORT,IRQ,DMA]
// with the port in hex ("sb16", "sbpro:240,7,3", "gus:260,11,5").
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>

#include "machine/state.h"

namespace pc {

struct SoundCardKind {
    const char* name;           // as pcrun takes it
    uint8_t type;               // SoundCardType
    uint16_t base;              // default settings
    uint8_t irq, dma;
    uint16_t first_port, last_port;  // ports it can sit at, in steps of 10h
    uint16_t irqs;              // bit n: IRQ n possible
    uint8_t dmas;               // bit n: DMA channel n possible
};

extern const SoundCardKind sound_card_kinds[7];

// The card at its default settings (an SB16 at 220h, IRQ 5, DMA 1 and its
// 16-bit DMA 5).
SoundCard default_sound_card(uint8_t type);

// Reads CARD[:PORT,IRQ,DMA]. On a name the machine does not know, or
// settings the card could not have, returns false and says why in `error`.
bool parse_sound_card(const std::string& text, SoundCard& card, std::string& error);

// The names, for help texts: "gus, sb10, ... or none".
std::string sound_card_names();

}  // namespace pc
