// Files and child runs for the tests: a throw-away folder, whole-file reads,
// and pcrun (or another program) started as a reader would, with its exit
// code and everything it wrote.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pc::testing {

// A fresh folder <prefix>-XXXXXX in $TMPDIR (or /tmp), removed with all it
// holds at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "pctest");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;  // full path of `name`
    // Writes `bytes` to `name` (folders in the name are made); returns the full path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// A PNG as 8-bit RGB, three bytes a pixel; false when it cannot be read.
bool read_png_rgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);

// Copies the files of folder `from` (not its folders) into `to`, over any of
// the same name, but those named in `leave_out`.
void copy_files(const std::string& from, const std::string& to, const std::vector<std::string>& leave_out = {});

// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);
std::vector<uint8_t> read_bytes(const std::string& path);

// The characters of a text dump (character and attribute a cell), cell after cell.
std::string dump_characters(const std::vector<uint8_t>& dump);

struct PcrunResult {
    int code;            // exit code; -1 when the program did not exit normally
    std::string output;  // standard output and error together
};

// Runs `command` through the shell, in `directory` when one is given.
PcrunResult run_command(const std::string& command, const std::string& directory = "");
// Runs the built pcrun with `arguments` (shell words).
PcrunResult run_pcrun(const std::string& arguments, const std::string& directory = "");

}  // namespace pc::testing
