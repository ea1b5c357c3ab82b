/*
 * Holds the chat's shared record; a reset assigns a freshly default-initialised one.
 */
#include "chat/chat_state.h"

namespace chat {

ChatState chat_state;

void reset_chat_state() { chat_state = ChatState{}; }

}  // namespace chat
