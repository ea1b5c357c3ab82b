// The FLI encoder.
#include "tools/flimake/fli_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace flimake {

namespace {

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Overwrites four bytes already in the vector, for sizes that are known only after the rest has
// been appended.
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

void append_chunk(std::vector<uint8_t>& frame, uint16_t type, const std::vector<uint8_t>& data) {
    // The stored size counts the chunk's own header: four bytes of size and two of type.
    put32(frame, uint32_t(data.size() + 6));
    put16(frame, type);
    frame.insert(frame.end(), data.begin(), data.end());
}

// Length of the run of equal bytes at p, at most `limit`.
int run_length(const uint8_t* p, int limit) {
    int n = 1;
    while (n < limit && p[n] == p[0]) ++n;
    return n;
}

constexpr int min_run = 3;  // shorter runs cost no less as part of a copy

// One row of a line-compressed chunk: packets of (skip, size, bytes).
void encode_changed_row(const uint8_t* old_row, const uint8_t* row, std::vector<uint8_t>& out) {
    size_t count_at = out.size();
    // Holds the place of the packet count, filled in at the end. A row without changes stays this
    // single 0 byte.
    out.push_back(0);
    int packets = 0;
    int x = 0;
    auto changed = [&](int i) { return old_row[i] != row[i]; };
    while (true) {
        int c = x;
        while (c < width && !changed(c)) ++c;
        if (c == width) break;
        int skip = c - x;
        while (skip > 255) {  // a long gap: an empty copy moves 255 pixels on
            out.push_back(255);
            out.push_back(0);
            ++packets;
            // A gap of 300 becomes the packet 255, 0 and then a skip of 45 in the packet that
            // carries data.
            skip -= 255;
        }
        out.push_back(uint8_t(skip));
        ++packets;
        int run = run_length(row + c, width - c < 128 ? width - c : 128);
        if (run >= min_run) {
            // A negative size means one byte repeated, so a run of 5 is stored as FBh; the limit
            // of 128 is the most a signed byte can hold. encode_run_row uses the opposite signs.
            out.push_back(uint8_t(-run));
            out.push_back(row[c]);
            x = c + run;
            continue;
        }
        // A copy, taking in gaps of one unchanged pixel, up to a run or a longer gap.
        int end = c;
        // A copy has a positive size, so it ends at 127 pixels.
        while (end < width && end - c < 127) {
            if (run_length(row + end, width - end < 128 ? width - end : 128) >= min_run) break;
            if (changed(end)) {
                ++end;
            } else if (end + 1 < width && changed(end + 1) && end + 2 - c <= 127) {
                // Carrying one unchanged pixel along costs one byte, while a new packet would cost
                // two for its skip and size.
                end += 2;
            } else {
                break;
            }
        }
        if (end == c) end = c + 1;
        out.push_back(uint8_t(end - c));
        out.insert(out.end(), row + c, row + end);
        x = end;
    }
    // The count has only one byte in the file, so a larger number must not be cut short silently.
    if (packets > 255) throw std::logic_error("too many packets in a row");
    out[count_at] = uint8_t(packets);
}

// Encodes a whole row without reference to an earlier picture. Here positive sizes are runs, up to
// 127, and negative ones copies, up to 128. A row of one colour becomes runs of 127, 127 and 66:
// three packets, 7 bytes with the count.
void encode_run_row(const uint8_t* row, std::vector<uint8_t>& out) {
    size_t count_at = out.size();
    out.push_back(0);
    int packets = 0;
    for (int x = 0; x < width;) {
        int run = run_length(row + x, width - x < 127 ? width - x : 127);
        if (run >= min_run) {
            out.push_back(uint8_t(run));
            out.push_back(row[x]);
            x += run;
        } else {
            int end = x;
            // The copy stops where a run of min_run pixels begins, which the next packet then
            // takes.
            while (end < width && end - x < 128 &&
                   run_length(row + end, width - end < min_run ? width - end : min_run) < min_run)
                ++end;
            if (end == x) end = x + 1;
            out.push_back(uint8_t(-(end - x)));
            out.insert(out.end(), row + x, row + end);
            x = end;
        }
        ++packets;
    }
    if (packets > 255) throw std::logic_error("too many packets in a row");
    out[count_at] = uint8_t(packets);
}

}  // namespace

// Packets of (skip, count, colours) for the entries that differ from the previous palette, or the
// whole palette when previous is null.
std::vector<uint8_t> colour_chunk(const uint8_t* previous, const uint8_t* palette) {
    std::vector<uint8_t> out;
    if (!previous) {
        put16(out, 1);
        out.push_back(0);
        out.push_back(0);  // 0 colours stands for 256
        out.insert(out.end(), palette, palette + palette_bytes);
        return out;
    }
    put16(out, 0);
    int packets = 0, index = 0;
    for (int i = 0; i < 256;) {
        if (std::memcmp(previous + 3 * i, palette + 3 * i, 3) == 0) {
            ++i;
            continue;
        }
        int end = i;
        while (end < 256 && std::memcmp(previous + 3 * end, palette + 3 * end, 3) != 0) ++end;
        int count = end - i;
        // The skip counts from the end of the last packet: if only colours 5 and 9 changed, the
        // skips are 5 and 9 - 6 = 3.
        out.push_back(uint8_t(i - index));
        out.push_back(uint8_t(count == 256 ? 0 : count));
        out.insert(out.end(), palette + 3 * i, palette + 3 * end);
        ++packets;
        index = i = end;
    }
    out[0] = uint8_t(packets);
    out[1] = uint8_t(packets >> 8);
    // An empty result tells encode_frame to leave the colour chunk out.
    return packets ? out : std::vector<uint8_t>{};
}

std::vector<uint8_t> line_changes_chunk(const uint8_t* previous, const uint8_t* pixels) {
    int first = 0, last = height - 1;
    while (first < height && std::memcmp(previous + first * width, pixels + first * width, width) == 0) ++first;
    // Past this point some row differs, so the search upwards from the bottom needs no bound of
    // its own.
    if (first == height) return {};
    while (std::memcmp(previous + last * width, pixels + last * width, width) == 0) --last;
    std::vector<uint8_t> out;
    put16(out, unsigned(first));
    // Rows above and below the changed range are left out; an unchanged row inside it costs one
    // byte.
    put16(out, unsigned(last - first + 1));
    for (int y = first; y <= last; ++y) encode_changed_row(previous + y * width, pixels + y * width, out);
    return out;
}

std::vector<uint8_t> byte_run_chunk(const uint8_t* pixels) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) encode_run_row(pixels + y * width, out);
    return out;
}

// Builds one frame as the step from previous to picture. Without a previous picture it writes the
// full palette and does not consider line changes. Two equal pictures give just the 16-byte header
// with 0 chunks.
std::vector<uint8_t> encode_frame(const Picture* previous, const Picture& picture) {
    std::vector<uint8_t> frame(16, 0);
    int chunks = 0;

    std::vector<uint8_t> colours = colour_chunk(previous ? previous->palette : nullptr, picture.palette);
    if (!colours.empty()) {
        append_chunk(frame, colour, colours);
        ++chunks;
    }

    bool unchanged = previous && std::memcmp(previous->pixels, picture.pixels, pixel_count) == 0;
    if (!unchanged) {
        // The uncompressed copy is the starting choice, so another form must be strictly smaller
        // to replace it, and on a tie the earlier one stays.
        uint16_t best_type = copy;
        std::vector<uint8_t> best(picture.pixels, picture.pixels + pixel_count);
        auto consider = [&](uint16_t type, std::vector<uint8_t>&& data) {
            if (data.size() < best.size()) {
                best_type = type;
                best = std::move(data);
            }
        };
        bool all_black = true;
        for (int i = 0; i < pixel_count && all_black; ++i) all_black = picture.pixels[i] == 0;
        // This chunk has no data, so its size of 0 cannot be beaten by the forms tried after it.
        if (all_black) consider(black, {});
        if (previous) consider(line_changes, line_changes_chunk(previous->pixels, picture.pixels));
        consider(byte_run, byte_run_chunk(picture.pixels));
        append_chunk(frame, best_type, best);
        ++chunks;
    }

    // The header is filled in last because size and chunk count are known only now; the size
    // includes the header.
    set32(frame, 0, uint32_t(frame.size()));
    frame[4] = 0xFA;
    frame[5] = 0xF1;
    frame[6] = uint8_t(chunks);
    if (frame.size() > size_t(largest_frame)) throw std::logic_error("frame larger than the player takes");
    return frame;
}

std::vector<uint8_t> make_fli(const std::vector<Picture>& pictures, int speed) {
    if (pictures.empty()) throw std::invalid_argument("an animation needs at least one picture");
    if (pictures.size() > 32767) throw std::invalid_argument("more than 32767 pictures");
    std::vector<uint8_t> file(128, 0);
    file[4] = 0x11;
    file[5] = 0xAF;
    // Only the given pictures are counted, not the closing frame added after the loop.
    file[6] = uint8_t(pictures.size());
    file[7] = uint8_t(pictures.size() >> 8);
    // 320 is 0140h, stored as 40h, 01h. The height of 200 fits one byte, and the zero already
    // after it serves as its high byte.
    file[8] = uint8_t(width);
    file[9] = uint8_t(width >> 8);
    file[10] = uint8_t(height);
    file[12] = 8;  // bits a pixel
    file[16] = uint8_t(speed);
    file[17] = uint8_t(speed >> 8);
    const Picture* previous = nullptr;
    for (const Picture& p : pictures) {
        std::vector<uint8_t> frame = encode_frame(previous, p);
        file.insert(file.end(), frame.begin(), frame.end());
        // Points into the caller's vector, which is not changed here, so it stays valid for the
        // next round and for the closing frame.
        previous = &p;
    }
    // The step from the last picture back to the first, so a repeat can go on from the second
    // frame without drawing the first in full.
    std::vector<uint8_t> ring = encode_frame(previous, pictures.front());
    file.insert(file.end(), ring.begin(), ring.end());
    set32(file, 0, uint32_t(file.size()));
    return file;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and the result of closing counts too, since
    // buffered bytes may reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = path + ": write failed";
    return ok;
}

}  // namespace flimake
