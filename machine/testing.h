// An in-process headless machine for unit tests: the same machine as pcrun
// makes (memory screen, palette, scripted keys, machine time), living in the
// test process. Program code runs as plain function calls inside `run`;
// dos_exit and runtime_error end the run with their code instead of ending
// the process.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/dos_date.h"
#include "machine/state.h"

namespace pc::testing {

struct Options {
    bool virtual_time = true;
    int clock_h = 12, clock_m = 0, clock_s = 0;
    DosDate date;               // unset: as pcrun, the fixed date under virtual time
    std::string keys;           // key script, as pcrun --keys reads it
    std::string directory;      // host folder that is the current directory ("" keeps it)
    uint8_t start_mode = 3;     // video mode set before the program runs
    double timeout_seconds = 3600;  // machine time; a run that outlives it ends with 124
    std::string display = "vga";  // as pcrun --display takes it
    int vbe_granularity_kb = 64, vbe_pitch = 640;
    bool vbe_no_winfunc = false;
    std::string vbe_modes = "100,101,103";
};

// Options whose key script is `keys`, all else as by default.
inline Options with_keys(const std::string& keys) {
    Options o;
    o.keys = keys;
    return o;
}

// Loader stand-in: given DOS name and tail, return the DOS error code (0:
// ran). Leave unset to start real child processes.
using Loader = std::function<uint16_t(const std::string& name, const std::string& tail)>;

class Machine {
public:
    explicit Machine(const Options& options = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs `program` as the current program with `tail`; returns its exit
    // code (the value returned, or passed to dos_exit / runtime_error).
    int run(const std::function<int()>& program, const std::string& tail = "");

    void set_loader(Loader loader);
    void set_keys(const std::string& script);  // replaces the rest of the script

    SharedState& state();
    // Text cell (1-based column and row) of the colour text memory.
    uint8_t char_at(int column, int row) const;
    uint8_t attr_at(int column, int row) const;
    std::string row_text(int row, int columns = 80) const;  // characters only, as bytes
    std::vector<uint8_t> text_dump() const;   // rows on screen, two bytes a cell
    // What the monitor shows: width, height and RGB bytes.
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
    };
    Image screen() const;
    bool write_png(const std::string& path) const;
    uint64_t now_ns() const;
    std::string console_output() const;  // what went to standard output and error

private:
    struct Impl;
    Impl* impl_;
};

// The block that carried_data() gives the program code of this test process
// from now on, in place of what the test executable carries (nothing).
void set_carried_data(const uint8_t* bytes, uint32_t size);

}  // namespace pc::testing
