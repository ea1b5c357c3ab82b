// Chunk 12: the rows that changed since the previous picture. Each packet
// moves right, then copies bytes (size 0..127) or repeats one (negative).
//
// A row is decoded by blocks: each packet becomes whole 16-byte blocks with
// a mask of the bytes it sets, blended onto the screen, or, for a row of
// many packets, laid into a row buffer that is merged onto the screen at
// the row's end. The bounds are checked once a row, from the packet count
// before it starts or from where it ended. A row that runs past the
// chunk's or the screen's end goes again packet by packet straight onto the
// screen, which is also the plain decoder.
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"
#include "fliplay/pixel_blocks.h"

namespace fli {

namespace {

constexpr int most_data = 2 + 127;   // bytes of the chunk one packet takes
constexpr int most_move = 255 + 128;  // pixels one packet moves on
constexpr int most_row = 255 * most_move;

// The pixels a fast row has laid down and a mask of them, from the row's
// start on; the row is merged onto the screen from here once it is known to
// end within it. Outside a row the mask is all clear. Only the first few
// hundred bytes are touched by a row that keeps to its own width.
alignas(block_size) uint8_t row_pixels[most_row + 2 * block_size];
alignas(block_size) uint8_t row_mask[most_row + 2 * block_size];

bool plain_row(const uint8_t*& p, const uint8_t* end, uint8_t* screen, int32_t x, int packets) {
    while (packets-- > 0) {
        if (end - p < 2) return false;
        x += p[0];
        int size = int8_t(p[1]);
        p += 2;
        if (size >= 0) {
            if (end - p < size || x + size > screen_bytes) return false;
            std::memcpy(screen + x, p, size_t(size));
            p += size;
            x += size;
        } else {
            if (p == end || x - size > screen_bytes) return false;
            std::memset(screen + x, *p++, size_t(-size));
            x -= size;
        }
    }
    return true;
}

// Sets the masked bytes of the row buffer from `from` to `to` onto the row
// of the screen at `screen`, and clears the mask again. Rows start at a
// multiple of 16 bytes and the screen ends at one, so the last block ends
// within the screen when the row does.
void merge_row(uint8_t* screen, int32_t from, int32_t to) {
    for (int32_t at = from & ~(block_size - 1); at < to; at += block_size) {
        Block mask = load_block(row_mask + at);
        store_block(screen + at, choose(mask, load_block(row_pixels + at), load_block(screen + at)));
        store_block(row_mask + at, Block{});
    }
}

// Where a packet's blocks go: into the row buffer with their mask, or, for
// a row of few packets, straight onto the screen, blended with what it
// holds there. (A block that shares bytes with the one before it waits for
// that one to be written; in a row of many packets that happens so often
// that the row buffer and a merge at the row's end cost less.)
struct IntoRowBuffer {
    void put(int32_t x, Block pixels, Block mask) const {
        store_block(row_pixels + x, pixels);
        store_block(row_mask + x, mask);
    }
};
struct OntoScreen {
    uint8_t* row;
    void put(int32_t x, Block pixels, Block mask) const {
        store_block(row + x, choose(mask, pixels, load_block(row + x)));
    }
};
constexpr int few_packets = 16;

// Lays the row's packets down; gives where they end. A run's blocks come
// from the table of filled blocks, a copy's from the chunk, picked by the
// sign of the size with no branch to guess wrong.
template <class Sink>
int32_t lay_row(const uint8_t*& p, int packets, const Sink& sink) {
    const uint8_t* q = p;
    int32_t x = 0;
    for (; packets > 0; --packets) {
        x += q[0];
        intptr_t size = int8_t(q[1]);
        intptr_t run = size >> 8;              // all set for a run, clear for a copy
        int count = int((size ^ run) - run);  // bytes the packet sets
        put_packet(sink, x, pick(run, fill_source(q[2]), q + 2), ~run & block_size, count);
        x += count;
        q += 3 + ((size - 1) & ~run);  // a copy: 2 + size, a run: 3
    }
    p = q;
    return x;
}

// The same with a branch on the packet's kind, for a row of more than
// `patterned_packets`: so many packets in a row are short ones in a
// pattern (dithering, mostly) that the processor learns, and it then finds
// a run's next packet without waiting for the size.
constexpr int patterned_packets = 32;
template <class Sink>
int32_t lay_patterned_row(const uint8_t*& p, int packets, const Sink& sink) {
    const uint8_t* q = p;
    int32_t x = 0;
    for (; packets > 0; --packets) {
        x += q[0];
        int size = int8_t(q[1]);
        if (size >= 0) {
            put_packet(sink, x, q + 2, block_size, size);
            x += size;
            q += 2 + size;
        } else {
            put_packet(sink, x, fill_source(q[2]), 0, -size);
            x -= size;
            q += 3;
        }
    }
    p = q;
    return x;
}

bool decode(const uint8_t* p, const uint8_t* end, uint8_t* screen, bool fast_rows) {
    if (end - p < 4) return false;
    int32_t row = int32_t(get16(p)) * screen_width;
    int rows = get16(p + 2);
    p += 4;
    if (rows == 0) return false;
    bool past_end_readable = false;
    for (; rows > 0; --rows, row += screen_width) {
        if (p == end) return false;
        int packets = *p++;
        if (fast_rows && packets > 0) {
            // Near the chunk's end the rest of it is read from a copy with
            // room after it, and every row goes through the row buffer.
            if (!past_end_readable && end - p < packets * most_data + block_size) {
                read_on_past_end(p, end);
                past_end_readable = true;
            }
            if (!past_end_readable && packets <= few_packets &&
                row + packets * most_move + block_size <= screen_bytes) {
                lay_row(p, packets, OntoScreen{screen + row});
                continue;
            }
            const uint8_t* start = p;
            int32_t first = p[0];
            int32_t last = packets > patterned_packets ? lay_patterned_row(p, packets, IntoRowBuffer{})
                                                       : lay_row(p, packets, IntoRowBuffer{});
            if (row + last <= screen_bytes && p <= end) {
                merge_row(screen + row, first, last);
                continue;
            }
            // Past the screen's end or the chunk's: the row goes again packet
            // by packet, to set what comes before the packet that fails.
            std::memset(row_mask, 0, size_t(last + block_size));
            p = start;
        }
        if (!plain_row(p, end, screen, row, packets)) return false;
    }
    return true;
}

}  // namespace

bool decode_line_changes(const uint8_t* p, const uint8_t* end, uint8_t* screen) {
    return decode(p, end, screen, true);
}

bool decode_line_changes_plain(const uint8_t* p, const uint8_t* end, uint8_t* screen) {
    return decode(p, end, screen, false);
}

}  // namespace fli
