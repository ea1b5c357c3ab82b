// Ctrl+Break as the chat program handles it: noted when it is pressed (the
// BIOS break flag), acted on at the next key read or right after the next
// text written: the keyboard emptied, "^C" and a line end, exit code 255.
//
// The console acts on a pending break itself at key reads and after each
// character it writes, which is right for single characters. Lines and line
// ends go through write_line and end_line, so that they are written whole
// before the break is acted on.
#pragma once

namespace chat {

// Forgets a break flag that an earlier program left set.
void clear_break_flag();
void end_line();
void write_line(const char* text);  // the text and a line end, as one write

}  // namespace chat
