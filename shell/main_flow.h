// The shell's spine: start-up, the main loop with its key table, the quit
// bar and the farewell that gives the DOS screen back.
#pragma once

#include <cstdint>

namespace shell {

// Key codes as the shell reads them: one byte, or the scan code after a 0.
namespace key {
constexpr uint8_t enter = 0x0D, esc = 0x1B;
constexpr uint8_t f1 = 0x3B, home = 0x47, up = 0x48, page_up = 0x49, left = 0x4B,
                  right = 0x4D, end = 0x4F, down = 0x50, page_down = 0x51;
}  // namespace key

// One key, a two-part key code read whole and its second part taken.
uint8_t read_key_code();

[[noreturn]] void start_up();
// Polls the clock, the chat draw and the keyboard until ESC.
void main_loop();
// The quit bar: ESC runs `farewell`, any other key returns to the main loop.
void exit_prompt();
[[noreturn]] void farewell();

}  // namespace shell
