// Chunks 13 and 16: a black picture, and an uncompressed one.
#include <cstring>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"

namespace fli {

void decode_black(uint8_t* screen, int32_t bytes) { std::memset(screen, 0, size_t(bytes)); }

bool decode_copy(const uint8_t* p, const uint8_t* end, uint8_t* screen) {
    if (end - p < screen_bytes) return false;
    std::memcpy(screen, p, screen_bytes);
    return true;
}

}  // namespace fli
