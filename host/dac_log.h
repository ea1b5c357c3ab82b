// pcrun --dac-log: a line for every DAC register that a program of the run
// writes (by port, BIOS call or mode set), written by the programs
// themselves into one file that they inherit. The file appears under its
// name only when the run has written all of it.
#pragma once

#include <string>

#include "machine/atomic_file.h"
#include "machine/state.h"

namespace pc::host {

// Opens the log under its temporary name; the descriptor that the programs
// write to, or -1 with the reason in `failure`.
int open_dac_log(AtomicFile& log, const std::string& path, std::string& failure);

// Gives the log its name; false, with no file left and the reason in
// `failure`, when a program could not write a line or the file could not be
// finished.
bool finish_dac_log(AtomicFile& log, const SharedState& state, std::string& failure);

}  // namespace pc::host
