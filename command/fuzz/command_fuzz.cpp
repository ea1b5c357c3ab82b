// libFuzzer target over COMMAND.COM's batch files. Each input is the batch
// file F.BAT, run as the shell runs an "Extern" batch entry: " /C F.BAT".
// Beside it are PROG.EXE, which its lines may start, and G.BAT, which they
// may go on with (two lines of its own, no further batch file).
//
// A fresh machine for each input, with sixteen keys for PAUSE and a loader
// stand-in that records each start and answers "file not found". Checked:
// every start names a file of the folder and gets a tail that fits a DOS
// command line, and the text memory past the 80 x 25 screen stays as it was.
//
// A batch file that names itself goes on with itself without end, as under
// DOS; such inputs are left out, since they never stop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "command/command.h"
#include "machine/pc.h"
#include "machine/state.h"
#include "machine/test_support.h"
#include "machine/testing.h"

namespace {

pc::testing::TempDir& folder() {
    // Removed with all it holds when the run ends.
    static std::unique_ptr<pc::testing::TempDir> dir = [] {
        auto d = std::make_unique<pc::testing::TempDir>("command-fuzz");
        d->write("PROG.EXE", "MZ");
        d->write("G.BAT", "echo in G\r\nPROG from G\r\n");
        return d;
    }();
    return *dir;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "command_fuzz: %s\n", what);
    std::abort();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool ends_word(char c) {
    return c == '\0' || is_blank(c) || std::strchr("/,;=+<>|\"", c) != nullptr;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// True when a line's command word, as the processor takes it, is F with or
// without an extension: the batch file going on with itself.
bool names_itself(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == text.npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const char* p = line.c_str();
        while (is_blank(*p) || *p == '@') ++p;  // the batch line's @ and run_line's own
        std::string stem;
        while (!ends_word(*p) && *p != '.') stem += upper(*p++);
        if (stem == "F") return true;
        start = end + 1;
    }
    return false;
}

bool is_folder_file(const std::string& name) {
    for (const char* known : {"PROG.EXE", "G.BAT", "F.BAT"})
        if (name == known) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (names_itself(text)) return 0;
    pc::testing::TempDir& dir = folder();
    dir.write("F.BAT", std::string(text));

    pc::testing::Options options;
    options.directory = dir.path();
    options.timeout_seconds = 30;
    for (int i = 0; i < 16; ++i) options.keys += "{Space}";
    pc::testing::Machine m(options);
    m.set_loader([](const std::string& name, const std::string& tail) -> uint16_t {
        check(is_folder_file(name), "a start names no file of the folder");
        check(tail.size() <= command::max_tail, "command tail longer than DOS allows");
        return 2;
    });

    static uint8_t before[pc::text_size];
    std::memcpy(before, m.state().colour_text, sizeof before);
    m.run([] { return command::run_command_processor(pc::dos_command_tail()); }, " /C F.BAT");
    check(std::memchr(command::processor.batch_name, 0, sizeof command::processor.batch_name) != nullptr,
          "batch name not terminated");
    check(std::memcmp(before + 4000, m.state().colour_text + 4000, pc::text_size - 4000) == 0,
          "text memory past the screen written");
    return 0;
}
