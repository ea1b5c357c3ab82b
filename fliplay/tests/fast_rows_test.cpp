// The packet decoders (chunks 12 and 15) against their plain packet-by-
// packet forms: the same result and the same screen, byte for byte, on
// crafted edge cases and on many random chunks, damaged ones among them.
// Each chunk lies in a heap block of exactly its size, so that a sanitizer
// build catches any read past it. The screen has a guard area after it that
// must stay as it was; under the address sanitizer it has none, and any
// write past it is caught, even of the byte already there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fliplay/chunks.h"
#include "fliplay/tests/fli_bytes.h"

namespace {

using namespace fli_test;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ADDRESS_SANITIZER)
constexpr int guard_bytes = 0;
#else
constexpr int guard_bytes = 4096;
#endif
constexpr int screen_bytes = 64000;
constexpr uint8_t guard = 0xA5;

struct Random {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
};

enum class Kind { line_changes, byte_run };

bool decode(Kind kind, bool plain, const Bytes& chunk, uint8_t* screen) {
    Bytes exact(chunk.begin(), chunk.end());  // nothing after it to read
    const uint8_t* p = exact.data();
    const uint8_t* end = p + exact.size();
    if (kind == Kind::line_changes)
        return plain ? fli::decode_line_changes_plain(p, end, screen) : fli::decode_line_changes(p, end, screen);
    return plain ? fli::decode_byte_run_plain(p, end, screen, 200) : fli::decode_byte_run(p, end, screen, 200);
}

// Two screens that start alike; each chunk goes onto one by the decoder and
// onto the other by the plain form, and they must stay alike.
class Screens {
public:
    explicit Screens(uint32_t seed) : fast_(screen_bytes + guard_bytes, guard), plain_(fast_) {
        Random r{seed};
        for (int i = 0; i < screen_bytes; ++i) fast_[i] = plain_[i] = uint8_t(r.next());
    }
    // False (with a test failure) at the first difference.
    bool same_after(Kind kind, const Bytes& chunk, const std::string& what) {
        bool fast_result = decode(kind, false, chunk, fast_.data());
        bool plain_result = decode(kind, true, chunk, plain_.data());
        EXPECT_EQ(fast_result, plain_result) << what;
        int differs = -1;
        if (std::memcmp(fast_.data(), plain_.data(), screen_bytes) != 0)
            for (differs = 0; fast_[size_t(differs)] == plain_[size_t(differs)];) ++differs;
        EXPECT_EQ(differs, -1) << what << ": the screens differ first at row " << differs / 320 << ", column "
                               << differs % 320;
        Bytes untouched(guard_bytes, guard);
        bool guarded = Bytes(fast_.begin() + screen_bytes, fast_.end()) == untouched &&
                       Bytes(plain_.begin() + screen_bytes, plain_.end()) == untouched;
        EXPECT_TRUE(guarded) << what << ": written past the screen";
        return fast_result == plain_result && differs < 0 && guarded;
    }

private:
    Bytes fast_, plain_;
};

Bytes repeat(const Bytes& part, int times) {
    Bytes b;
    for (int i = 0; i < times; ++i) b.insert(b.end(), part.begin(), part.end());
    return b;
}

Bytes counting(int count, uint8_t from = 1) {
    Bytes b(size_t(count), 0);
    for (int i = 0; i < count; ++i) b[size_t(i)] = uint8_t(from + i);
    return b;
}

uint8_t neg(int n) { return uint8_t(-n); }

// Byte-run rows: 199 rows of one run of 320, then `last`.
Bytes brun_with_last_row(const Bytes& last) { return cat({repeat({3, 127, 1, 127, 2, 66, 3}, 199), last}); }

TEST(FastRows, CraftedChunksDecodeAsThePlainForm) {
    const struct {
        const char* name;
        Kind kind;
        Bytes chunk;
    } cases[] = {
        {"lc: a run ending on the screen's last byte", Kind::line_changes, lc(199, 1, {1, 255, neg(65), 7})},
        {"lc: a run one past the screen's end", Kind::line_changes, lc(199, 1, {2, 0, 1, 9, 255, neg(65), 7})},
        {"lc: a copy to the screen's end from the chunk's last bytes", Kind::line_changes,
         lc(199, 1, cat({{1, 255, 65}, counting(65)}))},
        {"lc: a copy one byte short of its data", Kind::line_changes, lc(3, 1, cat({{1, 4, 20}, counting(19)}))},
        {"lc: packets running on into the next row, which writes over them", Kind::line_changes,
         lc(10, 2, cat({{2, 250, neg(100), 1, 0, 50}, counting(50), {1, 0, neg(10), 2}}))},
        {"lc: skips to the row's edge and on into the next row", Kind::line_changes,
         lc(20, 2, {3, 255, 0, 65, neg(1), 3, 0, 2, 4, 4, 1, 0, neg(3), 5})},
        {"lc: a row of 255 one-byte copies, then empty rows", Kind::line_changes,
         lc(50, 4, cat({{255}, repeat({0, 1, 6}, 255), {0, 0, 1, 9, neg(2), 8}}))},
        {"lc: the longest copy and the longest run", Kind::line_changes,
         lc(60, 1, cat({{3, 7, 127}, counting(127), {0, neg(128), 3, 200, neg(128), 4}}))},
        {"lc: a row of 32 packets, skips longer than a block among them, to the row's end", Kind::line_changes,
         lc(30, 1, cat({{32}, repeat({17, 1, 9, 0, neg(2), 4}, 16)}))},
        {"lc: a row of 36 packets, skips of more than two blocks among them", Kind::line_changes,
         lc(31, 1,
            cat({{36}, repeat({0, 1, 9, 0, neg(2), 4}, 8), repeat({40, 2, 7, 8}, 4), repeat({0, 1, 9, 0, neg(2), 4}, 8)}))},
        {"lc: many packets on the screen's last row, to its last byte", Kind::line_changes,
         lc(199, 1, cat({{32}, repeat({17, 1, 9, 0, neg(2), 4}, 16)}))},
        {"lc: rows past the screen's end", Kind::line_changes, lc(198, 3, {1, 0, neg(2), 1, 0, 1, 0, neg(1), 1})},
        {"lc: a row count past the chunk's end", Kind::line_changes, lc(5, 3, {1, 3, neg(4), 1, 0})},
        {"lc: a packet header cut off by the chunk's end", Kind::line_changes, lc(5, 1, {2, 3, neg(4), 1, 7})},
        {"br: the last row ending on the screen's last byte", Kind::byte_run,
         brun_with_last_row({3, 127, 5, neg(127), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                             42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
                             64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85,
                             86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105,
                             106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
                             124, 125, 126, 127, 66, 6})},
        {"br: the last row one past the screen's end", Kind::byte_run,
         brun_with_last_row({4, 127, 5, 127, 6, 64, 7, 3, 8})},
        {"br: a row running on into the next, which writes over it", Kind::byte_run,
         cat({{4, 127, 1, 127, 2, 127, 3, neg(3), 4, 5, 6}, repeat({1, 20, 9}, 199)})},
        {"br: the chunk ending right after the last packet", Kind::byte_run, repeat({2, neg(2), 7, 8, 5, 9}, 200)},
        {"br: a copy one byte short of its data", Kind::byte_run, cat({repeat({1, 3, 1}, 10), {1, neg(8)}, counting(7)})},
        {"br: rows past the chunk's end", Kind::byte_run, repeat({1, 100, 4}, 150)},
        {"br: the longest copy and the longest run, and empty packets", Kind::byte_run,
         cat({{4, neg(128)}, counting(128), {127, 3, 0, 9, 0, 1}, repeat({0}, 199)})},
    };
    // Each as it stands, where its last packets are too near the chunk's
    // end to be read by blocks, and with spare bytes after it, where they
    // are not.
    Screens screens(7);
    for (const auto& c : cases) {
        screens.same_after(c.kind, c.chunk, c.name);
        screens.same_after(c.kind, cat({c.chunk, Bytes(40, 0xEE)}), std::string(c.name) + ", spare bytes after");
    }
}

// A packet size, the edges of a block and of the format more often than the rest.
int random_size(Random& r) {
    static const int edges[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 127, -1, -2, -15, -16, -17, -32, -33, -127, -128};
    if (r.chance(25)) return edges[r.below(int(sizeof edges / sizeof edges[0]))];
    int size = r.chance(70) ? r.below(17) : r.below(128);
    return r.chance(40) ? -(size + 1) : size;
}

// The chunk damaged now and then: cut short, or one byte changed.
void damage(Random& r, Bytes& chunk) {
    if (chunk.empty()) return;
    if (r.chance(15)) chunk.resize(size_t(r.below(int(chunk.size()))));
    else if (r.chance(10)) chunk[size_t(r.below(int(chunk.size())))] = uint8_t(r.next());
}

// A row that keeps within the screen's width: many short packets, now and
// then a skip of a block or more.
void add_row_within_width(Random& r, Bytes& data) {
    Bytes row;
    int packets = 0, most = 17 + r.below(60);
    for (int x = 0; packets < most; ++packets) {
        int skip = r.chance(85) ? r.below(3) : 15 + r.below(40);
        int size = r.chance(90) ? 1 + r.below(4) : random_size(r);
        int count = size < 0 ? -size : size;
        if (x + skip + count > 320) break;
        row.push_back(uint8_t(skip));
        row.push_back(uint8_t(size));
        for (int i = 0; i < (size < 0 ? 1 : size); ++i) row.push_back(uint8_t(r.next()));
        x += skip + count;
    }
    data.push_back(uint8_t(packets));
    data.insert(data.end(), row.begin(), row.end());
}

Bytes random_line_changes(Random& r) {
    int first = r.chance(20) ? 150 + r.below(60) : r.below(200);
    if (r.chance(3)) first = 200 + r.below(1000);
    int rows = r.chance(80) ? 1 + r.below(200 - (first < 200 ? first : 199)) : r.below(210);
    Bytes data;
    for (int y = 0; y < rows; ++y) {
        if (r.chance(30)) {
            add_row_within_width(r, data);
            continue;
        }
        int packets = r.chance(10) ? 0 : r.chance(75) ? 1 + r.below(12) : r.chance(90) ? r.below(80) : 255;
        data.push_back(uint8_t(packets));
        for (int k = 0; k < packets; ++k) {
            int skip = r.chance(50) ? r.below(4) : r.chance(85) ? r.below(256) : 255;
            int size = random_size(r);
            data.push_back(uint8_t(skip));
            data.push_back(uint8_t(size));
            for (int i = 0; i < (size < 0 ? 1 : size); ++i) data.push_back(uint8_t(r.next()));
        }
    }
    Bytes chunk = lc(unsigned(first), unsigned(rows), data);
    damage(r, chunk);
    return chunk;
}

Bytes random_byte_run(Random& r) {
    Bytes chunk;
    for (int y = 0; y < 200; ++y) {
        // Mostly rows of about the screen's width; some longer or shorter.
        int width = r.chance(80) ? 320 : r.below(700);
        Bytes row;
        int packets = 0;
        for (int x = 0; x < width && packets < 255; ++packets) {
            int size = random_size(r);
            int count = size < 0 ? -size : size;
            if (x + count > width && r.chance(70)) count = width - x, size = size < 0 ? -count : count;
            if (count > 128 || (size < 0 && count == 0)) continue;
            row.push_back(uint8_t(size));
            for (int i = 0; i < (size < 0 ? count : 1); ++i) row.push_back(uint8_t(r.next()));
            x += count;
        }
        chunk.push_back(uint8_t(packets));
        chunk.insert(chunk.end(), row.begin(), row.end());
    }
    damage(r, chunk);
    return chunk;
}

TEST(FastRows, RandomChunksDecodeAsThePlainForm) {
    Random r{12345};
    Screens screens(99);
    for (int i = 0; i < 1500; ++i) {
        if (!screens.same_after(Kind::line_changes, random_line_changes(r), "line changes #" + std::to_string(i)))
            break;
        if (!screens.same_after(Kind::byte_run, random_byte_run(r), "byte run #" + std::to_string(i))) break;
    }
}

}  // namespace
