// Screenshots from the window (Alt+F12) go to the user's data folder, in
// glomba/captures under $XDG_DATA_HOME (or ~/.local/share), named after the
// program on screen and the time: never into the magazine's own folder.
#pragma once

#include <ctime>
#include <string>

#include "machine/render.h"
#include "machine/state.h"

namespace pc::host {

// The captures folder for these values of XDG_DATA_HOME and HOME (either
// may be null); "" when neither gives an absolute path.
std::string capture_dir(const char* xdg_data_home, const char* home);

// PROGRAM-YYYYMMDD-HHMMSS.png, with -N before .png for N > 1. The program
// is the base of a DOS or host path, lower case; anything but letters,
// digits, '.', '-' and '_' becomes '_'.
std::string capture_name(const char* program, const std::tm& when, int n);

// The running program's name as the machine has it, read defensively: the
// shared state is the program's to write.
std::string running_program(const SharedState& state);

// Writes the frame into the captures folder (made when missing) under a
// name no file has yet. Returns the path written, or "" with `why` set.
std::string save_capture(const Frame& frame, const std::string& program, std::string& why);

}  // namespace pc::host
