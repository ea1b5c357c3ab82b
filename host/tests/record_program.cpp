// A program the recording tests run.
//   frames N: mode 13h; N frames, each drawn at the start of a vertical
//             retrace in a colour and with a row of its own, then a look
//             at the keyboard (where a key script's {snap} runs).
//   modes:    0.3 s each of text mode, mode 13h with the speaker sounding,
//             mode 12h (480 lines) and text mode again.
//   spots N:  mode 13h; N frames on a patterned screen, in each a small
//             square drawn somewhere new, but for every third frame,
//             which stays as it was.
#include <cstdlib>
#include <cstring>

#include "machine/pc.h"

namespace {

void wait_for_retrace_start() {
    while (pc::inb(0x3DA) & 8) {
    }
    while (!(pc::inb(0x3DA) & 8)) {
    }
}

void speaker(uint32_t hz) {
    if (hz == 0) {
        pc::outb(0x61, uint8_t(pc::inb(0x61) & ~3));
        return;
    }
    const uint16_t divisor = uint16_t(1193182 / hz);
    pc::outb(0x43, 0xB6);
    pc::outb(0x42, uint8_t(divisor));
    pc::outb(0x42, uint8_t(divisor >> 8));
    pc::outb(0x61, uint8_t(pc::inb(0x61) | 3));
}

void frames(int n) {
    pc::video_set_mode(0x13);
    uint8_t* screen = pc::video_memory();
    for (int k = 0; k < n; ++k) {
        wait_for_retrace_start();
        pc::outb(0x3C8, 1);
        pc::outb(0x3C9, uint8_t(k & 63));
        pc::outb(0x3C9, uint8_t((k * 7) & 63));
        pc::outb(0x3C9, uint8_t((k * 13) & 63));
        std::memset(screen, 1, 64000);
        std::memset(screen + (k % 200) * 320, 15, 320);
        uint16_t code;
        pc::keyboard_peek(code);
    }
}

void spots(int n) {
    pc::video_set_mode(0x13);
    uint8_t* screen = pc::video_memory();
    for (int i = 0; i < 64000; ++i) screen[i] = uint8_t((i % 320) / 8 + (i / 320) / 4 * 3);
    for (int k = 0; k < n; ++k) {
        wait_for_retrace_start();
        if (k % 3 == 2) continue;
        const int x = (k * 37) % 312, y = (k * 23) % 192;
        for (int row = 0; row < 8; ++row) std::memset(screen + (y + row) * 320 + x, 200 + k % 50, 8);
    }
}

void modes() {
    pc::std_out("text\r\n");
    pc::bios_wait_us(300'000);
    pc::video_set_mode(0x13);
    std::memset(pc::video_memory(), 4, 64000);
    speaker(440);
    pc::bios_wait_us(300'000);
    speaker(0);
    pc::video_set_mode(0x12);
    pc::bios_wait_us(300'000);
    pc::video_set_mode(3);
    pc::std_out("text again\r\n");
    pc::bios_wait_us(300'000);
}

}  // namespace

int dos_main() {
    const char* tail = pc::dos_command_tail();
    if (std::strncmp(tail, "frames ", 7) == 0) frames(std::atoi(tail + 7));
    else if (std::strcmp(tail, "modes") == 0) modes();
    else if (std::strncmp(tail, "spots ", 6) == 0) spots(std::atoi(tail + 6));
    else return 2;
    return 0;
}
