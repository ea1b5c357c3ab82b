// A VGA register block behind a pair of ports: a write to the even port
// selects a register by its index, the odd port after it reads and writes
// the selected register, and a read of the even port gives the index back.
// The index is kept within the block (its size is a power of two), so no
// value a program writes reaches past it.
#pragma once

#include "machine/not_for_programs.h"

#include <cstddef>
#include <cstdint>

#include "machine/internal.h"
#include "machine/port_table.h"

namespace pc {

// The mask that keeps an index within a block of N registers.
template <size_t N>
constexpr uint8_t index_mask(uint8_t (Vga::*)[N]) {
    static_assert(N <= 256 && (N & (N - 1)) == 0, "a block of a power of two registers");
    return uint8_t(N - 1);
}

// Index is the Vga field that holds the selected index, Registers the
// block's array in Vga.
template <uint8_t Vga::*Index, auto Registers>
uint8_t indexed_read(uint16_t port) {
    const Vga& v = shared_state->vga;
    return port & 1 ? (v.*Registers)[v.*Index & index_mask(Registers)] : v.*Index;
}

template <uint8_t Vga::*Index, auto Registers>
void indexed_write(uint16_t port, uint8_t value) {
    Vga& v = shared_state->vga;
    if (port & 1) (v.*Registers)[v.*Index & index_mask(Registers)] = value;
    else v.*Index = value & index_mask(Registers);
}

// The block at `index_port` and the port after it.
template <uint8_t Vga::*Index, auto Registers>
void register_indexed_ports(uint16_t index_port) {
    register_ports(index_port, uint16_t(index_port + 1), indexed_read<Index, Registers>,
                   indexed_write<Index, Registers>);
}

}  // namespace pc
