/*
 * Lets chat tests script the dog's choices and watch the screen while it types. The draw and wait
 * callbacks are plain functions, so they share their data with the tests through the globals
 * `script` and `wait_log`. A `ScriptedDraws` object must live as long as the run it steers.
 */
#include "chat/tests/chat_test_support.h"

#include "chat/chat_state.h"
#include "chat/random.h"
#include "machine/fresh_program.h"
#include "machine/pc.h"

namespace chat_test {

// Every test starts from a fresh chat program.
const bool fresh_chat = pc::testing::reset_before_each_test(chat::reset_chat_state);

Script script;
WaitLog wait_log;

namespace {
int scripted_draw(int n) {
    script.ranges.push_back(n);
    // Once the slots are used up, a draw for 62 falls through to the general list and finally to
    // 1, the first phrase.
    if (n == 62 && script.next_slot < script.slots.size()) return script.slots[script.next_slot++];
    if (script.next_draw < script.draws.size()) return script.draws[script.next_draw++];
    return 1;
}

void wait_recorder() {
    std::string text;
    for (int c = 0; c < 80; ++c) text += char(pc::text_memory()[((wait_log.row - 1) * 80 + c) * 2]);
    wait_log.rows.push_back(text);
    // The row is stored before the call, so its count is the number of the current wait, starting
    // at 1.
    if (wait_log.on_wait) wait_log.on_wait(int(wait_log.rows.size()));
}
}  // namespace

ScriptedDraws::ScriptedDraws(std::vector<int> draws, std::vector<int> slots) {
    script = Script{};
    script.draws = std::move(draws);
    script.slots = std::move(slots);
    chat::set_random_source(scripted_draw);
}

ScriptedDraws::~ScriptedDraws() { chat::set_random_source(nullptr); }

// `on_wait` is kept, so a callback set before the run still fires; the test clears it afterwards.
void record_waits(int row) {
    wait_log.row = row;
    wait_log.rows.clear();
    pc::set_vector(0x15, pc::handler_address(wait_recorder));
}

void press_ctrl_break(pc::testing::Machine& m) {
    // Ctrl goes down, the extended Break key goes down and up, then Ctrl is released.
    for (uint8_t scan : {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}) m.state().scan_queue.push(pc::ScanEntry{scan, 0});
}

std::string dos(const std::string& utf8) {
    static const struct {
        const char* from;
        char to;
    } letters[] = {{"\xC3\xA5", '\x86'}, {"\xC3\xA4", '\x84'}, {"\xC3\xB6", '\x94'}, {"\xC3\x84", '\x8E'},
                   {"\xC3\xA1", '\xA0'}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        bool found = false;
        for (const auto& l : letters)
            if (utf8.compare(i, 2, l.from) == 0) {
                out += l.to;
                i += 2;
                found = true;
                break;
            }
        // Bytes that start none of the listed pairs are copied unchanged.
        if (!found) out += utf8[i++];
    }
    return out;
}

// The text may hold at most 80 characters, because the unsigned subtraction would wrap beyond
// that.
std::string row_of(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

}  // namespace chat_test
