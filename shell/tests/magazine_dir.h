// A throw-away magazine directory for the shell's tests: the catalogue and
// the files it names, written as the shell reads them (DOS text, CR LF).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "machine/testing.h"

namespace shell_test {

struct Entry {
    std::string title;
    std::string file;
    int author = 0;
    int type = 0;
};

// Lines joined with CR LF, with a final CR LF, and a Ctrl-Z when asked.
std::string dos_text(const std::vector<std::string>& lines, bool ctrl_z = false);

// The catalogue's lines: a first line, the authors, [END], four per entry.
std::vector<std::string> catalogue_lines(const std::vector<std::string>& authors,
                                         const std::vector<Entry>& entries);

// A picture file: 10 bytes, a palette and pixels made from `seed`.
std::vector<uint8_t> picture_file(int seed);

class MagazineDir {
public:
    const std::string& path() const { return folder_.path(); }
    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    void remove(const std::string& name) const;
    // GLOMBA.002, GLOMBA.DAT, GLOMBA.003 and the start-up picture glomba.043.
    void write_fixed_files() const;
    // The fixed files, a catalogue with these authors and entries (ending in
    // Ctrl-Z), and an empty file for each entry whose file is not there yet.
    void write_magazine(const std::vector<std::string>& authors, const std::vector<Entry>& entries) const;

    pc::testing::Options options(const std::string& keys = "") const;

private:
    pc::testing::TempDir folder_{"calshell-test"};
};

// The shell's usual authors and a small catalogue of text entries.
std::vector<std::string> some_authors();

// Starts from the loaded catalogue as start_up leaves it, without the
// questions and the intro: text mode, catalogue read, menu drawn.
void menu_ready();

// A loader that records every start and answers with `result` (by name;
// names not in the table ran: 0).
struct LoaderLog {
    std::vector<std::pair<std::string, std::string>> starts;
    std::vector<std::pair<std::string, uint16_t>> results;
    pc::testing::Loader loader();
};

}  // namespace shell_test
