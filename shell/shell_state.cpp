/*
 * Holds the one shared state record and resets it by assigning a newly built one.
 */
#include "shell/shell_state.h"

namespace shell {

ShellState shell_state;

void reset_shell_state() { shell_state = ShellState{}; }

}  // namespace shell
