// The key script's {snap} and {text}: what the monitor shows, as a PNG, and
// the text memory of the rows on screen. A file that cannot be written ends
// the run with exit code 1 and says why: a script that asked for a file and
// got none has not done its work.
#include <cstdio>

#include "machine/internal.h"
#include "machine/render.h"
#include "machine/session.h"

namespace pc {

namespace {

[[noreturn]] void stop_run(const std::string& failure) {
    const std::string line = "pcrun: " + failure + "\n";
    write_host_stream(2, line.data(), line.size());
    request_stop(*shared_state, 1);
    terminate_process(1);
}

}  // namespace

void write_snapshot(const std::string& path) {
    Frame frame;
    render_screen(*shared_state, now_ns(), frame);
    std::string failure;
    if (!write_png(path, frame, failure)) stop_run(failure);
}

void write_text_dump(const std::string& path) {
    std::string failure;
    if (!write_text_dump(path, *shared_state, failure)) stop_run(failure);
}

}  // namespace pc
