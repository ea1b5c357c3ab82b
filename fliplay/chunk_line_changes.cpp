// Chunk 12: the rows that changed since the previous picture. Each packet
// moves right, then copies bytes (size 0..127) or repeats one (negative).
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"

namespace fli {

bool decode_line_changes(const uint8_t* p, const uint8_t* end, uint8_t* screen) {
    if (end - p < 4) return false;
    int32_t row = int32_t(get16(p)) * screen_width;
    int rows = get16(p + 2);
    p += 4;
    if (rows == 0) return false;
    for (; rows > 0; --rows, row += screen_width) {
        if (p == end) return false;
        int packets = *p++;
        int32_t x = row;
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
    }
    return true;
}

}  // namespace fli
