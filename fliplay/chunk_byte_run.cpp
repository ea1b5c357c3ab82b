// Chunk 15: a whole picture, row by row in byte runs. A positive size
// repeats one byte, a negative one copies bytes (the opposite of chunk 12).
// A row's packet count, not the width, says where it ends.
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"

namespace fli {

bool decode_byte_run(const uint8_t* p, const uint8_t* end, uint8_t* screen, int rows) {
    for (int32_t row = 0; rows > 0; --rows, row += screen_width) {
        if (p == end) return false;
        int packets = *p++;
        int32_t x = row;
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
    }
    return true;
}

}  // namespace fli
