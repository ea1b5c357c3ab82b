// libFuzzer target over what the shell reads from the magazine directory:
// the catalogue GLOMBA.CFG and a text entry's file, and the viewer's keys
// over that text. An input is up to three parts split at "\n=8<=\n":
//   1. GLOMBA.CFG;
//   2. T.TXT, the file that the seeds' text entries name;
//   3. keys, one byte a key (see `key_for`), played to the main loop.
// GLOMBA.002, GLOMBA.DAT, GLOMBA.003, a batch file RUN.BAT and a whole
// picture P.PIC are there too.
//
// Each input runs on a fresh machine, twice:
//  - check_files, load_catalogue and read_parameter for the first, second
//    and last entry. An error stop or a run-time error ends the run; that is
//    the program's answer to a bad file. What is stored must be in bounds.
//  - when the catalogue loads: the menu, Enter on the current entry, then
//    the keys and Esc in the main loop, with a loader stand-in that records
//    each start and answers "file not found". The text memory outside the
//    text window and the menu's field rows must be as the menu drew it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pc.h"
#include "machine/state.h"
#include "machine/test_support.h"
#include "machine/testing.h"
#include "shell/catalogue.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace {

constexpr std::string_view part_mark = "\n=8<=\n";
constexpr size_t max_keys = 64;

pc::testing::TempDir& folder() {
    // Removed with all it holds when the run ends.
    static std::unique_ptr<pc::testing::TempDir> dir = [] {
        auto d = std::make_unique<pc::testing::TempDir>("shell-fuzz");
        d->write("GLOMBA.002", "disk 1\r\n");
        d->write("GLOMBA.DAT", "player");
        d->write("GLOMBA.003", "font");
        d->write("RUN.BAT", "@echo off\r\n");
        std::string picture(64778, '\0');
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = char(i * 7 % 64);
        d->write("P.PIC", picture);
        return d;
    }();
    return *dir;
}

std::vector<std::string_view> split(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 2) {
        size_t at = input.find(part_mark);
        if (at == input.npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + part_mark.size());
    }
    parts.push_back(input);
    return parts;
}

// Viewer and menu keys by letter; any other byte picks one of them.
const char* key_for(uint8_t byte) {
    static const char* const keys[] = {"{Down}", "{Up}",    "{PgDn}", "{PgUp}", "{Home}",
                                       "{End}",  "{Enter}", "{Left}", "{Right}"};
    switch (byte) {
        case 'd': return keys[0];
        case 'u': return keys[1];
        case 'n': return keys[2];
        case 'p': return keys[3];
        case 'h': return keys[4];
        case 'e': return keys[5];
        case 'o': return keys[6];
        case 'l': return keys[7];
        case 'r': return keys[8];
    }
    return keys[byte % 9];
}

std::string key_script(std::string_view keys) {
    std::string script;
    for (size_t i = 0; i < keys.size() && i < max_keys; ++i) script += key_for(uint8_t(keys[i]));
    // Esc ends the main loop; the spare ones answer any "Press a key" first.
    return script + "{Esc}{Esc}{Esc}{Esc}";
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "shell_fuzz: %s\n", what);
    std::abort();
}

bool terminated(const char* text, size_t capacity) { return std::memchr(text, 0, capacity) != nullptr; }

// What load_catalogue and read_parameter store stays inside its tables.
void check_catalogue() {
    using namespace shell;
    check(shell_state.catalogue.author_count <= max_authors, "author count");
    check(shell_state.catalogue.entry_count >= 1 && shell_state.catalogue.entry_count <= max_entries, "entry count");
    for (int a = 1; a <= shell_state.catalogue.author_count; ++a)
        check(terminated(shell_state.catalogue.authors[a], author_name_length + 1), "author name");
    for (int e = 1; e <= shell_state.catalogue.entry_count; ++e) {
        check(terminated(shell_state.catalogue.entries[e].entry_title, title_length + 1), "entry title");
        check(shell_state.catalogue.entries[e].author_number <= shell_state.catalogue.author_count, "author number");
        check(shell_state.catalogue.entries[e].entry_type <= type_anim, "entry type");
    }
    check(terminated(shell_state.catalogue.parameter, parameter_length + 1), "parameter");
}

int read_catalogue() {
    using namespace shell;
    check_files();
    load_catalogue();
    check_catalogue();
    const int16_t entries[] = {1, 2, shell_state.catalogue.entry_count};
    for (int16_t n : entries) {
        if (n > shell_state.catalogue.entry_count) continue;
        shell_state.current_entry = n;
        read_parameter();
        check(shell_state.loaded_entry == n, "loaded entry");
        check_catalogue();
    }
    return 0;
}

// Cells the viewer never writes: all but the text window (columns 3 to 79
// of rows 2 to 18) and the rows of the entry fields and the clock (21 to 23).
bool viewer_may_write(size_t offset) {
    if (offset >= 4000) return false;
    size_t row = offset / 160 + 1, column = offset % 160 / 2 + 1;
    if (row >= 21 && row <= 23) return true;
    return row >= 2 && row <= 18 && column >= 3 && column <= 79;
}

void check_outside_window(const uint8_t* before, const uint8_t* after) {
    for (size_t i = 0; i < pc::text_size; ++i)
        if (!viewer_may_write(i) && before[i] != after[i]) {
            std::fprintf(stderr, "shell_fuzz: text memory at offset %zu changed outside the window\n", i);
            std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shell::reset_shell_state();  // each input meets a fresh shell
    std::vector<std::string_view> parts = split({reinterpret_cast<const char*>(data), size});
    pc::testing::TempDir& dir = folder();
    dir.write("GLOMBA.CFG", std::string(parts[0]));
    dir.write("T.TXT", parts.size() > 1 ? std::string(parts[1]) : std::string());

    pc::testing::Options options;
    options.directory = dir.path();
    options.timeout_seconds = 30;
    pc::testing::Machine m(options);
    std::vector<std::string> starts;
    m.set_loader([&](const std::string& name, const std::string& tail) -> uint16_t {
        check(tail.size() <= 126, "command tail longer than DOS allows");
        starts.push_back(name);
        return 2;
    });

    if (m.run(read_catalogue) != 0) return 0;

    static uint8_t menu_cells[pc::text_size];
    m.set_keys(key_script(parts.size() > 2 ? parts[2] : std::string_view()));
    m.run([&] {
        using namespace shell;
        pc::video_set_mode(3);
        load_catalogue();
        clear_text();
        shell_state.line_count = 0;
        shell_state.last_shown = 0;
        draw_menu_screen();
        show_entry_info();
        std::memcpy(menu_cells, m.state().colour_text, sizeof menu_cells);
        open_entry();
        main_loop();
        check_outside_window(menu_cells, m.state().colour_text);
        return 0;
    });
    return 0;
}
