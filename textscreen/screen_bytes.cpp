#include "textscreen/screen_bytes.h"

#include "machine/pc.h"

namespace ts {

size_t screen_bytes() {
    // The BIOS keeps the number of rows less one at 0040:0084.
    int rows = pc::bios_data()[0x84] + 1;
    if (rows < 25 || rows > 50) rows = 25;
    return size_t(rows) * 160;
}

}  // namespace ts
