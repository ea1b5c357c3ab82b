// 16-byte blocks of pixels, for the packet decoders' fast rows: every
// packet is laid down as whole blocks, the same few instructions whatever
// its size or kind, in place of a copy or fill call of its own length.
#pragma once

#include <cstdint>
#include <cstring>

#include "fliplay/fli_decode.h"

namespace fli {

constexpr int block_size = 16;
using Block = uint8_t __attribute__((vector_size(block_size)));

inline Block load_block(const uint8_t* p) {
    Block b;
    std::memcpy(&b, p, sizeof b);
    return b;
}
inline void store_block(uint8_t* p, Block b) { std::memcpy(p, &b, sizeof b); }

// `a` where `mask` is all set, `b` where it is clear: by arithmetic, which
// the compiler cannot turn into a branch that would guess wrong at random.
inline const uint8_t* pick(intptr_t mask, const uint8_t* a, const uint8_t* b) {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(a) & uintptr_t(mask)) |
                                            (reinterpret_cast<uintptr_t>(b) & ~uintptr_t(mask)));
}

// The bytes of `a` where `mask` is set, of `b` elsewhere.
inline Block choose(Block mask, Block a, Block b) { return (a & mask) | (b & ~mask); }

// Fixed tables: a block of each byte value, and 128 set bytes then 16 clear
// ones, whose block at 128 - n has its first n bytes set (all from 16 on).
struct BlockTables {
    uint8_t fill[256][block_size];
    uint8_t ones_then_zeros[128 + block_size];
};
constexpr BlockTables make_block_tables() {
    BlockTables t{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < block_size; ++i) t.fill[v][i] = uint8_t(v);
    for (int i = 0; i < 128; ++i) t.ones_then_zeros[i] = 0xFF;
    return t;
}
alignas(64) inline constexpr BlockTables block_tables = make_block_tables();

inline const uint8_t* fill_source(uint8_t value) { return block_tables.fill[value]; }
// A block whose first `count` (0..128) bytes are set.
inline Block first_bytes(intptr_t count) { return load_block(block_tables.ones_then_zeros + 128 - count); }

// Lays a packet of `count` bytes down at `to` as whole blocks, from blocks
// at `from` on, `step` apart (0: a run's one filled block). The last
// block's spare bytes are left as they fall, for what comes next to set.
// Only a packet longer than a block loops.
inline void put_blocks(uint8_t* to, const uint8_t* from, intptr_t step, intptr_t count) {
    store_block(to, load_block(from));
    if (count > block_size) [[unlikely]]
        for (intptr_t i = block_size; i < count; i += block_size) {
            from += step;
            store_block(to + i, load_block(from));
        }
}

// The same with the packet's own bytes only: each block blended with what
// `to` holds.
inline void blend_blocks(uint8_t* to, const uint8_t* from, intptr_t step, intptr_t count) {
    store_block(to, choose(first_bytes(count), load_block(from), load_block(to)));
    if (count > block_size) [[unlikely]]
        for (intptr_t i = block_size; i < count; i += block_size) {
            from += step;
            store_block(to + i, choose(first_bytes(count - i), load_block(from), load_block(to + i)));
        }
}

// Copies `count` bytes by blocks, the last one ending where they end; fewer
// than a block byte by byte.
inline void copy_blocks(uint8_t* to, const uint8_t* from, int32_t count) {
    if (count < block_size) [[unlikely]] {
        for (int32_t i = 0; i < count; ++i) to[i] = from[i];
        return;
    }
    for (int32_t i = 0; i < count - block_size; i += block_size) store_block(to + i, load_block(from + i));
    store_block(to + count - block_size, load_block(from + count - block_size));
}

// The rest of a chunk, from `p` to `end`, copied where spare bytes follow
// it: enough for any one row's packets to be read by blocks past the
// chunk's end, to be found out afterwards. Moves both onto the copy.
constexpr int32_t most_row_bytes = 255 * (2 + 128) + 2 * block_size;
inline void read_on_past_end(const uint8_t*& p, const uint8_t*& end) {
    alignas(block_size) static uint8_t copy[frame_buffer_size + most_row_bytes];
    size_t left = size_t(end - p);
    std::memcpy(copy, p, left);
    p = copy;
    end = copy + left;
}

// Before a fast row whose packets take up to `row_data` bytes of the chunk:
// near its end, the rest of the chunk is read from that copy from then on
// (`copied` says so).
inline void make_row_readable(const uint8_t*& p, const uint8_t*& end, bool& copied, int32_t row_data) {
    if (!copied && end - p < row_data + block_size) {
        read_on_past_end(p, end);
        copied = true;
    }
}

}  // namespace fli
