// A pcrun without a window, for builds where the SDL window is not there.
#include "host/window.h"

namespace pc::host {

bool display_available(std::string& why_not) {
    why_not = "this pcrun was built without a window";
    return false;
}

bool run_window(SharedState&, const WindowOptions&, const std::function<bool()>&) { return true; }

}  // namespace pc::host
