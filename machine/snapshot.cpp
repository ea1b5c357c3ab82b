// The key script's {snap} and {text}: what the monitor shows, as a PNG, and
// the text memory of the rows on screen.
#include <cstdio>

#include "machine/internal.h"
#include "machine/render.h"

namespace pc {

void write_snapshot(const std::string& path) {
    Frame frame;
    render_screen(*S, now_ns(), frame);
    if (!write_png(path, frame)) std::fprintf(stderr, "pcrun: cannot write %s\n", path.c_str());
}

void write_text_dump(const std::string& path) {
    std::vector<uint8_t> dump = text_dump(*S);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(dump.data(), 1, dump.size(), f) != dump.size())
        std::fprintf(stderr, "pcrun: cannot write %s\n", path.c_str());
    if (f) std::fclose(f);
}

}  // namespace pc
