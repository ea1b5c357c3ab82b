// A program the loader tests start: writes its tail into text memory row 2
// and ends with the number the tail begins with ("carried": shows the
// block its file carries on row 3 and ends with its length; "dac wait" sets
// mode 13h first).
#include <cstdlib>
#include <cstring>

#include "machine/pc.h"

// The crash is meant: under the sanitizers it must stay a SIGSEGV that ends
// the process, not a report.
extern "C" const char* __asan_default_options() { return "handle_segv=0"; }

__attribute__((no_sanitize("undefined"))) static void crash() {
    volatile int* p = nullptr;
    *p = 1;
}

int dos_main() {
    const char* tail = pc::dos_command_tail();
    uint8_t* row2 = pc::text_memory() + 160;
    for (size_t i = 0; tail[i] && i < 80; ++i) {
        row2[i * 2] = uint8_t(tail[i]);
        row2[i * 2 + 1] = 0x1E;
    }
    if (std::strncmp(tail, "crash", 5) == 0) crash();
    if (std::strncmp(tail, "dac", 3) == 0) {
        pc::video_set_mode(0x13);
        tail += 4;
    }
    if (std::strncmp(tail, "wait", 4) == 0) pc::keyboard_read();
    if (std::strncmp(tail, "carried", 7) == 0) {
        // The carried block on row 3, its length as the exit code.
        const pc::CarriedData data = pc::carried_data();
        for (uint32_t i = 0; i < data.size && i < 80; ++i) row2[160 + i * 2] = data.bytes[i];
        return int(data.size);
    }
    return std::atoi(tail);
}
