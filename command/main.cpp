/*
 * Hands the DOS command tail to the processor and returns its code.
 */
#include "command/command.h"
#include "machine/pc.h"

int dos_main() { return command::run_command_processor(pc::dos_command_tail()); }
