/*
 * Enters start_up, which never returns, so no return value is needed.
 */
#include "shell/main_flow.h"

int dos_main() { shell::start_up(); }
