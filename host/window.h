// The machine's monitor, keyboard and speaker in an SDL2 window.
#pragma once

#include <functional>
#include <string>

#include "machine/state.h"

namespace pc::host {

struct WindowOptions {
    std::string title = "gL0MbA!";
    bool fullscreen = false;
    bool whole_scaling = false;  // whole-number scaling with black borders (Alt+F11 toggles it)
    bool sound = true;
};

// True when a window can be opened here (a display is reachable).
bool display_available(std::string& why_not);

// Shows the machine until `program_done()` answers true or the user closes
// the window. Host keys become set-1 scan codes in state.scan_queue; the
// speaker plays from state.speaker_hz_now. Returns true when the user
// closed the window.
bool run_window(SharedState& state, const WindowOptions& options, const std::function<bool()>& program_done);

}  // namespace pc::host
