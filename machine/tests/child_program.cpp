// A program the loader tests start: writes its tail into text memory row 2
// and ends with the number the tail begins with.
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
    if (std::strncmp(tail, "wait", 4) == 0) pc::keyboard_read();
    return std::atoi(tail);
}
