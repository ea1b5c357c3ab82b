// Helpers of the chat program's tests: scripted draws in place of the
// generator, a recorder of the screen at every wait, Ctrl+Break pressed
// from inside a run, and code page 437 spellings of expected texts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/testing.h"

namespace chat_test {

// Draws come from `draws` in turn (1 once they run out); `ranges` records
// the n of every draw asked for. A draw for 62 (the answer slot) takes the
// next entry of `slots` when that is not empty.
struct Script {
    std::vector<int> draws;
    std::vector<int> slots;
    std::vector<int> ranges;
    size_t next_draw = 0, next_slot = 0;
};
extern Script script;
// Resets `script`, installs it as the random source; uninstalls on destruction.
struct ScriptedDraws {
    explicit ScriptedDraws(std::vector<int> draws = {}, std::vector<int> slots = {});
    ~ScriptedDraws();
};

// Takes the place of the BIOS wait (interrupt 15h) inside a run: each wait
// lets no time pass, records the characters of `row` and calls `on_wait`
// with its number (1, 2, ...).
struct WaitLog {
    int row = 1;
    std::vector<std::string> rows;
    std::function<void(int)> on_wait;
};
extern WaitLog wait_log;
void record_waits(int row);  // call inside a run; resets wait_log

// Queues Ctrl+Break as the keyboard sends it; the machine delivers it at
// the program's next call.
void press_ctrl_break(pc::testing::Machine& m);

// UTF-8 text with å ä ö Ä á as code page 437 bytes.
std::string dos(const std::string& utf8);
// `text` padded with blanks to 80 characters.
std::string row_of(const std::string& text);

}  // namespace chat_test
