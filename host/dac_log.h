// pcrun --dac-log: a line for every DAC register that a program of the run
// writes (by port, BIOS call or mode set), written by the programs
// themselves into one file that they inherit. The file appears under its
// name only when the run has written all of it.
#pragma once

#include <string>

#include "machine/state.h"

namespace pc::host {

// Opens the log's temporary file beside `path`; -1 with a message on stderr
// when it cannot.
int open_dac_log(const std::string& path);

// Closes the log and gives it its name; false with a message on stderr (and
// no file left) when a line or the file could not be written.
bool finish_dac_log(const std::string& path, int fd, const SharedState& state);

}  // namespace pc::host
