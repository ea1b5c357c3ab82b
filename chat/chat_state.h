// Everything the chat program changes while it runs, in one record.
// `run_chat` puts it back to its start values first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chat/typing.h"

namespace chat {

constexpr size_t user_line_length = 127;

struct ChatState {
    uint32_t random_state = 1;  // of the random draws
    uint16_t typing_delay = start_typing_delay;
    char user_line[user_line_length] = {};  // read and thrown away
};

extern ChatState chat_state;

// Puts `chat_state` back to its start values.
void reset_chat_state();

}  // namespace chat
