/*
 * Starts the chat loop, which never returns, so no exit code follows.
 */
#include "chat/chat_flow.h"

int dos_main() { chat::run_chat(); }
