// Chunk 15: a whole picture, row by row in byte runs. A positive size
// repeats one byte, a negative one copies bytes (the opposite of chunk 12).
// A row's packet count, not the width, says where it ends.
//
// A row is decoded by blocks: each packet becomes whole 16-byte blocks in a
// row buffer, the next packet's blocks over the last one's overhang, and
// the row is copied onto the screen at its end. The bounds are checked once
// a row, from the packet count before it starts or from where it ended. A
// row that runs past the chunk's or the screen's end goes again packet by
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

// Lays the row's packets into the row buffer, each one's blocks over the
// last one's overhang; gives where they end. A run's blocks come from the
// table of filled blocks. Runs and copies take a branch each, as in the
// patterned rows of line changes: the pictures byte-run chunks hold are
// patterns the processor learns, and it then finds a run's next packet
// without waiting for the size.
int32_t lay_row(const uint8_t*& p, int packets) {
    const uint8_t* q = p;
    int32_t x = 0;
    for (; packets > 0; --packets) {
        int size = int8_t(q[0]);
        if (size >= 0) {
            put_blocks(row_pixels + x, fill_source(q[1]), 0, size);
            x += size;
            q += 2;
        } else {
            put_blocks(row_pixels + x, q + 1, block_size, -size);
            x -= size;
            q += 1 - size;
        }
    }
    p = q;
    return x;
}

bool decode(const uint8_t* p, const uint8_t* end, uint8_t* screen, int rows, bool fast_rows) {
    bool past_end_readable = false;
    for (int32_t row = 0; rows > 0; --rows, row += screen_width) {
        if (p == end) return false;
        int packets = *p++;
        if (fast_rows && packets > 0) {
            make_row_readable(p, end, past_end_readable, packets * most_data);
            const uint8_t* start = p;
            int32_t last = lay_row(p, packets);
            if (row + last <= screen_bytes && p <= end) {
                std::memcpy(screen + row, row_pixels, size_t(last));
                continue;
            }
            // Past the screen's end or the chunk's: the row goes again packet
            // by packet, to set what comes before the packet that fails.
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
