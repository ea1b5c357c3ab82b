// Building FLI bytes by hand for the tests: chunks, frames and files.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fli_test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A chunk whose size field is its true size, or `size` when given.
inline Bytes chunk(uint16_t type, const Bytes& data, long size = -1) {
    Bytes b;
    put32(b, size < 0 ? uint32_t(data.size() + 6) : uint32_t(size));
    put16(b, type);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A line-changes chunk's data: rows skipped, rows given, then the rows.
inline Bytes lc(unsigned skip, unsigned rows, const Bytes& data) {
    Bytes b;
    put16(b, skip);
    put16(b, rows);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A frame holding `chunks` (their count given, or counted), size field true
// unless given.
inline Bytes frame(const std::vector<Bytes>& chunks, long count = -1, long size = -1) {
    Bytes body;
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    put32(b, size < 0 ? uint32_t(body.size() + 16) : uint32_t(size));
    put16(b, 0xF1FA);
    put16(b, count < 0 ? unsigned(chunks.size()) : unsigned(count));
    b.resize(16, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes file_header(int frames, int speed) {
    Bytes b;
    put32(b, 0);
    put16(b, 0xAF11);
    put16(b, unsigned(frames));
    put16(b, 320);
    put16(b, 200);
    put16(b, 8);
    b.resize(16, 0);
    put16(b, unsigned(speed));
    b.resize(128, 0);
    return b;
}

inline void write_bytes(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace fli_test
