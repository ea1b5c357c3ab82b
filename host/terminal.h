// The machine's monitor, keyboard and speaker in a text terminal: for a
// reader on a console or over SSH, where no window can be opened.
#pragma once

#include <functional>
#include <string>

#include "machine/state.h"

namespace pc::host {

struct TerminalOptions {
    bool sound = true;  // the sound device when there is one, else the terminal's bell; false: silence
};

// True when standard input and output are both a terminal that can show
// colours and move its cursor.
bool terminal_available(std::string& why_not);

// Takes the terminal for the run: raw keys, its alternate screen, no
// cursor, no line wrap. From here on, messages on standard error (pcrun's
// and the programs') wait until the terminal is given back, so that they
// neither spoil the screen nor get lost behind it. Call it before the first
// program starts, and after pcrun's own signal handlers are set: a signal
// then gives the terminal back before that handler runs.
bool terminal_take(std::string& why_not);

// Shows the machine until `program_done()` answers true or the user ends
// the run (Ctrl+\ or a terminal that went away), then gives the terminal
// back. Returns true when the user ended it.
bool run_terminal(SharedState& state, const TerminalOptions& options, const std::function<bool()>& program_done);

// Puts the terminal back as it was (modes, cursor, colours, main screen) and
// lets the held messages out. Safe more than once and in a signal handler.
void terminal_give_back();

}  // namespace pc::host
