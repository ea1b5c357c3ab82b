// Looking a word up in a fixed table of records that carry a `name`: the
// options, cards, keys and effects that command lines and scripts name.
#pragma once

#include "machine/not_for_programs.h"

#include <cstddef>
#include <string>

namespace pc {

// The entry of `table` named `name`, or null.
template <class Entry, size_t N>
const Entry* find_named(const Entry (&table)[N], const std::string& name) {
    for (const Entry& e : table)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace pc
