// Chunk 15: a whole picture, row by row in byte runs. A positive size
// repeats one byte, a negative one copies bytes (the opposite of chunk 12).
// A row's packet count, not the width, says where it ends.
//
// A row is decoded by blocks: each packet becomes whole 16-byte blocks in a
// row buffer, the next packet's blocks over the last one's overhang, and
// the row is copied onto the screen at its end. The bounds are checked once
// a row: the chunk's before it starts, the screen's at its end. Rows too
// near the chunk's end and rows that run past the screen's go packet by
// packet straight onto the screen, which is also the plain decoder.
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"
#include "fliplay/pixel_blocks.h"

namespace fli {

namespace {

constexpr int most_data = 1 + 128;  // bytes of the chunk one packet takes
constexpr int most_row = 255 * 128;  // pixels one row's packets set

// The pixels a fast row lays down, from the row's start on; the spare
// blocks take the last packet's overhang.
alignas(block_size) uint8_t row_pixels[most_row + 2 * block_size];

bool plain_row(const uint8_t*& p, const uint8_t* end, uint8_t* screen, int32_t x, int packets) {
    while (packets-- > 0) {
        if (p == end) return false;
        int size = int8_t(*p++);
        if (size >= 0) {
            if (p == end || x + size > screen_bytes) return false;
            std::memset(screen + x, *p++, size_t(size));
            x += size;
        } else {
            if (end - p < -size || x - size > screen_bytes) return false;
            std::memcpy(screen + x, p, size_t(-size));
            p -= size;
            x -= size;
        }
    }
    return true;
}

// Whether the row's packets leave a block of the chunk after them (a block
// read at a packet's last bytes stays in it): at once from the packet
// count, or, near the chunk's end, from the packets themselves.
bool row_in_chunk(const uint8_t* p, const uint8_t* end, int packets) {
    ptrdiff_t left = end - p;
    if (left >= packets * most_data + block_size) return true;
    ptrdiff_t at = 0;
    for (; packets > 0; --packets) {
        if (left - at < 1) return false;
        int size = int8_t(p[at]);
        at += 2 + (~size & (size >> 31));
    }
    return left - at >= block_size;
}

// Lays the row's packets into the row buffer, each one's blocks over the
// last one's overhang; gives where they end. Copy and run packets take the
// same path: a run's blocks come from the table of filled blocks, a copy's
// from the chunk, picked by the sign of the size with no branch to guess
// wrong. Only a packet longer than a block loops.
int32_t lay_row(const uint8_t*& p, int packets) {
    const uint8_t* q = p;
    int32_t x = 0;
    for (; packets > 0; --packets) {
        intptr_t size = int8_t(q[0]);
        intptr_t copy = size >> 8;         // all set for a copy, clear for a run
        int count = int((size ^ copy) - copy);  // bytes the packet sets
        const uint8_t* from = pick(copy, q + 1, fill_source(q[1]));
        store_block(row_pixels + x, load_block(from));
        if (count > block_size) [[unlikely]] {
            intptr_t step = copy & block_size;  // a run's blocks are all the same
            for (int i = block_size; i < count; i += block_size) {
                from += step;
                store_block(row_pixels + x + i, load_block(from));
            }
        }
        x += count;
        q += 2 + (~size & copy);  // a copy: 1 + count, a run: 2
    }
    p = q;
    return x;
}

bool decode(const uint8_t* p, const uint8_t* end, uint8_t* screen, int rows, bool fast_rows) {
    for (int32_t row = 0; rows > 0; --rows, row += screen_width) {
        if (p == end) return false;
        int packets = *p++;
        if (fast_rows && packets > 0 && row_in_chunk(p, end, packets)) {
            const uint8_t* start = p;
            int32_t last = lay_row(p, packets);
            if (row + last <= screen_bytes) {
                std::memcpy(screen + row, row_pixels, size_t(last));
                continue;
            }
            // Past the screen's end: the row goes again packet by packet, to
            // set what comes before the packet that fails.
            p = start;
        }
        if (!plain_row(p, end, screen, row, packets)) return false;
    }
    return true;
}

}  // namespace

bool decode_byte_run(const uint8_t* p, const uint8_t* end, uint8_t* screen, int rows) {
    return decode(p, end, screen, rows, true);
}

bool decode_byte_run_plain(const uint8_t* p, const uint8_t* end, uint8_t* screen, int rows) {
    return decode(p, end, screen, rows, false);
}

}  // namespace fli
