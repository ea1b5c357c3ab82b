// The letters a Swedish keyboard has beyond the US layout, on the keys it
// has them on. Key scripts type them this way, and the window puts a
// letter that arrives as text without a key of its own on the same key.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

namespace pc {

struct LayoutLetter {
    const char* utf8;
    uint8_t cp437;  // the character the key types
    uint8_t scan;   // set-1 make code of its key
    bool shift;     // typed with Shift held
};

inline constexpr LayoutLetter layout_letters[] = {
    {"\xC3\xA5", 0x86, 0x1A, false}, {"\xC3\xA4", 0x84, 0x28, false}, {"\xC3\xB6", 0x94, 0x27, false},
    {"\xC3\x85", 0x8F, 0x1A, true},  {"\xC3\x84", 0x8E, 0x28, true},  {"\xC3\x96", 0x99, 0x27, true},
};

// The layout letter that types this code page 437 character, or nullptr.
inline const LayoutLetter* layout_letter_for(uint8_t cp437) {
    for (const LayoutLetter& l : layout_letters)
        if (l.cp437 == cp437) return &l;
    return nullptr;
}

}  // namespace pc
