#include "host/ffv1_slice.h"

extern "C" {
#include <libavutil/crc.h>
}

#include <algorithm>
#include <cstring>

namespace pc::host::ffv1 {

namespace {

// The range coder's default state transitions for a 1; those for a 0 mirror them.
constexpr uint8_t one_state[256] = {
    0,   0,   0,   0,   0,   0,   0,   0,   20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,
    34,  35,  36,  37,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
    55,  56,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,
    75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  94,  95,
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 114, 115, 116,
    117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 133, 134, 135, 136, 137,
    138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 152, 153, 154, 155, 156, 157, 158,
    159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 171, 172, 173, 174, 175, 176, 177, 178, 179,
    180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 190, 191, 192, 194, 194, 195, 196, 197, 198, 199, 200,
    201, 202, 202, 204, 205, 206, 207, 208, 209, 209, 210, 211, 212, 213, 215, 215, 216, 217, 218, 219, 220, 220,
    222, 223, 224, 225, 226, 227, 227, 229, 229, 230, 231, 232, 234, 234, 235, 236, 237, 238, 239, 240, 241, 242,
    243, 244, 245, 246, 247, 248, 248, 0,   0,   0,   0,   0,   0,   0,
};

uint8_t zero_state(uint8_t s) { return s ? uint8_t(256 - one_state[256 - s]) : 0; }

constexpr uint8_t sentinel_state = 129;  // ends a header before Golomb-Rice coding
constexpr int symbol_states = 32;        // one set for every field of a header

// The range decoder. Bytes past the end read as 0; `next` counts the bytes taken.
struct Reader {
    const uint8_t* bytes;
    size_t size, next = 2;
    uint32_t range = 0xFF00, low;
    uint8_t states[symbol_states];

    Reader(const uint8_t* b, size_t n) : bytes(b), size(n) {
        low = uint32_t(byte(0)) << 8 | byte(1);
        std::memset(states, 128, sizeof states);
    }
    uint32_t byte(size_t i) const { return i < size ? bytes[i] : 0; }
    int bit(uint8_t& state) {
        const uint32_t split = range * state >> 8;
        int v;
        if (low < range - split) {
            v = 0;
            range -= split;
            state = zero_state(state);
        } else {
            v = 1;
            low -= range - split;
            range = split;
            state = one_state[state];
        }
        if (range < 0x100) {
            range <<= 8;
            low = low << 8 | byte(next++);
        }
        return v;
    }
    // An unsigned symbol; -1 for one too long to be a header's.
    int symbol() {
        if (bit(states[0])) return 0;
        int e = 0;
        while (bit(states[1 + std::min(e, 9)]))
            if (++e > 30) return -1;
        int a = 1;
        for (int i = e - 1; i >= 0; --i) a = 2 * a + bit(states[22 + std::min(i, 9)]);
        return a;
    }
};

// The range encoder, exact: the code so far is a whole number `low` in
// units of the last byte the decoder will have taken, the interval still
// open [low, low + range).
struct Writer {
    unsigned __int128 low = 0;
    uint32_t range = 0xFF00;
    size_t taken = 2;  // the bytes the decoder has taken at this point
    uint8_t states[symbol_states];

    Writer() { std::memset(states, 128, sizeof states); }
    void bit(uint8_t& state, int v) {
        const uint32_t split = range * state >> 8;
        if (!v) {
            range -= split;
            state = zero_state(state);
        } else {
            low += range - split;
            range = split;
            state = one_state[state];
        }
        if (range < 0x100) {
            range <<= 8;
            low <<= 8;
            ++taken;
        }
    }
    void symbol(int v) {
        bit(states[0], v == 0);
        if (!v) return;
        int e = 0;
        while ((v >> (e + 1)) != 0) ++e;
        for (int i = 0; i < e; ++i) bit(states[1 + std::min(i, 9)], 1);
        bit(states[1 + std::min(e, 9)], 0);
        for (int i = e - 1; i >= 0; --i) bit(states[22 + std::min(i, 9)], (v >> i) & 1);
    }
};

constexpr int header_fields = 9;

void fields_of(const SliceHeader& h, int out[header_fields]) {
    const int f[header_fields] = {h.x,        h.y,       h.width_less_one, h.height_less_one, h.quant_table[0],
                                  h.quant_table[1], h.structure, h.sar_num,  h.sar_den};
    std::memcpy(out, f, sizeof f);
}

void put_be(uint8_t* p, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, v >>= 8) p[i] = uint8_t(v);
}

}  // namespace

bool read_slice_start(const uint8_t* bytes, size_t size, bool first, bool& keyframe, SliceHeader& header,
                      size_t& pixels_at) {
    Reader r(bytes, size);
    uint8_t key_state = 128;
    keyframe = first && r.bit(key_state);
    int f[header_fields];
    for (int& v : f)
        if ((v = r.symbol()) < 0) return false;
    header = {f[0], f[1], f[2], f[3], {f[4], f[5]}, f[6], f[7], f[8]};
    uint8_t sentinel = sentinel_state;
    r.bit(sentinel);
    // The decoder has taken one byte past the range-coded part.
    pixels_at = r.next - 1;
    return pixels_at <= size;
}

size_t write_slice_start(bool first, const SliceHeader& header, uint8_t* out) {
    Writer w;
    uint8_t key_state = 128;
    if (first) w.bit(key_state, 1);
    int f[header_fields];
    fields_of(header, f);
    for (int v : f) {
        if (v < 0 || v > 0xFFFF) return 0;
        w.symbol(v);
    }
    // The sentinel: the decoder takes one byte more than the range-coded
    // part, the pixels' first. Where the sentinel read as 0 would take that
    // byte, the code is `low` itself and the sentinel reads as 0. Otherwise
    // the decoder has that byte already, whatever the sentinel reads: the
    // code is then a run of 256 that the interval holds whole, the pixels'
    // byte its last digit.
    const uint32_t split = w.range * sentinel_state >> 8;
    size_t length;
    unsigned __int128 code;
    if (w.range - split < 0x100) {
        length = w.taken;
        code = w.low;
    } else {
        length = w.taken - 1;
        code = (w.low + 255) >> 8;
        if ((code << 8) + 255 >= w.low + w.range) return 0;
    }
    if (length > slice_start_room || length < 1) return 0;
    for (size_t i = length; i-- > 0; code >>= 8) out[i] = uint8_t(code);
    return code == 0 ? length : 0;
}

size_t seal_slice(uint8_t* slice, size_t size) {
    put_be(slice + size, uint32_t(size), 3);
    slice[size + 3] = 0;
    // The parity makes the CRC of the whole slice 0. libavutil gives the
    // remainder of its table byte-swapped, so its low byte goes first.
    uint32_t crc = av_crc(av_crc_get_table(AV_CRC_32_IEEE), 0, slice, size + 4);
    for (int i = 0; i < 4; ++i, crc >>= 8) slice[size + 4 + i] = uint8_t(crc);
    return size + footer_size;
}

bool read_slice_grid(const uint8_t* record, size_t size, int& columns, int& rows) {
    if (size < 8 || av_crc(av_crc_get_table(AV_CRC_32_IEEE), 0, record, size) != 0) return false;
    Reader r(record, size);
    const int version = r.symbol();
    r.symbol();  // micro version
    const int coder = r.symbol();
    if (version != 3 || coder != 0) return false;
    const int colorspace = r.symbol();
    r.symbol();  // bits a sample
    r.bit(r.states[0]);  // chroma planes
    r.symbol();
    r.symbol();  // chroma subsampling
    r.bit(r.states[0]);  // extra plane
    columns = r.symbol() + 1;
    rows = r.symbol() + 1;
    return colorspace == 1 && columns > 0 && rows > 0 && r.next <= size;
}

}  // namespace pc::host::ffv1
