// Chunk 12: the rows that changed since the previous picture. Each packet
// moves right, then copies bytes (size 0..127) or repeats one (negative).
//
// A row is decoded by blocks: each packet becomes whole 16-byte blocks,
// blended onto the screen by a mask of the bytes it sets, or, for a row of
// many packets, laid into a row buffer with the screen's own bytes after
// each packet, and the row copied onto the screen at its end. The bounds
// are checked once a row, from the packet count before it starts or from
// where it ended. A row that runs past the chunk's or the screen's end (or,
// through the row buffer, past its own width) goes again packet by packet
// straight onto the screen, which is also the plain decoder.
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"
#include "fliplay/pixel_blocks.h"

namespace fli {

namespace {

constexpr int most_data = 2 + 127;   // bytes of the chunk one packet takes
constexpr int most_move = 255 + 128;  // pixels one packet moves on
constexpr int most_row = 255 * most_move;

// What a fast row of many packets makes of its row, from its first
// packet's start to its last one's end, copied onto the screen once the row
// is known to end within its width; the spare blocks take the last
// packet's overhang.
alignas(block_size) uint8_t row_pixels[most_row + 2 * block_size];
// The screen's rows are read by blocks up to `under_reach` bytes from their
// start; the last one, whose reach would pass the screen's end, from a copy
// with room after it.
constexpr int under_reach = 511;
static_assert(under_reach + block_size <= 2 * screen_width, "only the last row reaches past the end");
alignas(block_size) uint8_t last_row[under_reach + block_size];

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

// Where a packet goes, `skip` bytes after the last one ended. For a row of
// few packets, straight onto the screen, each block blended with what the
// screen holds there. For a row of many, into the row buffer, and after it
// a block of what the screen holds there, over the packet's overhang; a
// longer skip gets more such blocks before the next packet, whose blocks
// overlay them from where it starts. So the buffer holds the row as it will
// be, skipped bytes and all. (A block that shares bytes with the one before
// it waits for that one to be written, so blending on the screen costs too
// much in a row of many packets; until the row's end the row buffer is
// only written, the screen only read.)
struct OntoScreen {
    uint8_t* row;
    void put(intptr_t x, intptr_t, const uint8_t* from, intptr_t step, intptr_t count) const {
        blend_blocks(row + x, from, step, count);
    }
};
constexpr int few_packets = 16;

struct IntoRowBuffer {
    const uint8_t* under;  // the screen's row
    void put(intptr_t x, intptr_t skip, const uint8_t* from, intptr_t step, intptr_t count) const {
        if (skip > block_size) [[unlikely]]
            for (intptr_t at = x - skip + block_size; at < x; at += block_size) store_under(at);
        put_blocks(row_pixels + x, from, step, count);
        store_under(x + count);
    }
    // Far past the row's width a block nearer its start is read instead,
    // and wrong; but such a row goes again, packet by packet.
    void store_under(intptr_t at) const {
        store_block(row_pixels + at, load_block(under + (at & under_reach)));
    }
};

// Lays the row's packets down; gives where they end. A run's blocks come
// from the table of filled blocks, a copy's from the chunk.
//
// In a row of up to `patterned_packets`, the two are picked by the sign of
// the size with no branch to guess wrong. In a longer one, a branch on the
// packet's kind: so many packets in a row are short ones in a pattern
// (dithering, mostly) that the processor learns, and it then finds a run's
// next packet without waiting for the size.
constexpr int patterned_packets = 32;
template <bool patterned, class Sink>
int32_t lay_row(const uint8_t*& p, int packets, const Sink& sink) {
    const uint8_t* q = p;
    intptr_t x = 0;
    for (; packets > 0; --packets) {
        intptr_t skip = q[0];
        x += skip;
        intptr_t size = int8_t(q[1]);
        if constexpr (patterned) {
            if (size >= 0) {
                sink.put(x, skip, q + 2, block_size, size);
                x += size;
                q += 2 + size;
            } else {
                sink.put(x, skip, fill_source(q[2]), 0, -size);
                x -= size;
                q += 3;
            }
        } else {
            intptr_t run = size >> 8;              // all set for a run, clear for a copy
            intptr_t count = (size ^ run) - run;  // bytes the packet sets
            sink.put(x, skip, pick(run, fill_source(q[2]), q + 2), ~run & block_size, count);
            x += count;
            q += 3 + ((size - 1) & ~run);  // a copy: 2 + size, a run: 3
        }
    }
    p = q;
    return int32_t(x);
}

// Where a row's packets end in the chunk, to know before a row of few
// packets is laid onto the screen that it ends within the chunk.
const uint8_t* row_end(const uint8_t* p, int packets) {
    for (; packets > 0; --packets) {
        intptr_t size = int8_t(p[1]);
        p += 3 + ((size - 1) & ~(size >> 8));
    }
    return p;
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
            // Once the rest of the chunk is read from a copy, a row of few
            // packets goes onto the screen only if it is known to end within
            // the chunk.
            make_row_readable(p, end, past_end_readable, packets * most_data);
            if (packets <= few_packets && row + packets * most_move + block_size <= screen_bytes &&
                (!past_end_readable || row_end(p, packets) <= end)) {
                lay_row<false>(p, packets, OntoScreen{screen + row});
                continue;
            }
            const uint8_t* start = p;
            int32_t first = p[0];
            bool on_screen = row < screen_bytes;
            IntoRowBuffer sink{screen + row};
            if (row + under_reach + block_size > screen_bytes) {
                if (on_screen) std::memcpy(last_row, screen + row, screen_width);
                sink.under = last_row;
            }
            int32_t last = packets > patterned_packets ? lay_row<true>(p, packets, sink)
                                                       : lay_row<false>(p, packets, sink);
            if (on_screen && last <= screen_width && p <= end) {
                copy_blocks(screen + row + first, row_pixels + first, last - first);
                continue;
            }
            // Past the row's width, the screen's end or the chunk's: the row
            // goes again packet by packet.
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
