// Chunk 11: packets of colours, each after a number of colours skipped.
#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"

namespace fli {

bool decode_colours(const uint8_t* p, const uint8_t* end, bool to_screen) {
    if (end - p < 2) return false;
    int packets = get16(p);
    p += 2;
    unsigned index = 0;
    while (packets-- > 0) {
        if (end - p < 2) return false;
        index += p[0];
        int count = p[1] ? p[1] : 256;
        p += 2;
        if (end - p < count * 3) return false;
        for (int i = 0; i < count; ++i, p += 3, ++index)
            if (to_screen) set_colour(uint8_t(index), p[0], p[1], p[2]);
    }
    return true;
}

}  // namespace fli
