// The start-up check of the files the shell needs, and its error stops.
#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/text_file.h"
#include "textscreen/textscreen.h"

namespace shell {

namespace {
// "Can't find " a program of the set: in the attribute in force, cursor unchanged.
[[noreturn]] void cannot_find(const char* name) {
    pc::con_clrscr();
    pc::con_write("Can't find ");
    pc::con_writeln(name);
    pc::con_writeln();
    pc::dos_exit(1);
}
}  // namespace

bool file_exists(const char* name) {
    // Opened for reading only: a file the user may not write is still there.
    if (name[0] == 0 || pc::dos_is_directory(name)) return false;
    uint16_t handle = 0;
    if (pc::dos_open(name, pc::open_read, handle) != 0) return false;
    pc::dos_close(handle);
    return true;
}

void config_stop(const char* first, const char* second, const char* third, const char* missing) {
    pc::con_text_attr(7);
    pc::con_clrscr();
    pc::con_write(first);
    pc::con_write(second);
    pc::con_writeln(third);
    pc::con_writeln();
    ts::cursor_on();
    char note[200] = "";
    const char* parts[] = {first, second, third, missing ? " (not found: " : "", missing ? missing : "",
                           missing ? ")" : ""};
    for (const char* part : parts) std::strncat(note, part, sizeof note - 1 - std::strlen(note));
    pc::headless_note(note);
    pc::dos_exit(1);
}

void check_files() {
    if (!file_exists(catalogue_name)) config_stop("Error loading ", catalogue_name);
    if (!file_exists("GLOMBA.002")) config_stop("Files missing!", "", "", "GLOMBA.002");
    if (!file_exists("GLOMBA.DAT")) cannot_find("GLOMBA.DAT");
    if (!file_exists("GLOMBA.003")) cannot_find("GLOMBA.003");

    TextFile cfg;
    uint16_t error = text_open(cfg, catalogue_name);
    if (error) pc::runtime_error(error);
    char line[parameter_length + 1];
    bool found_end = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, parameter_length);
        found_end = std::strcmp(line, end_marker) == 0;
    }
    if (text_eof(cfg)) config_stop("Error loading ", catalogue_name);
    // Every entry's file, also those past the last one the menu can reach.
    while (!text_eof(cfg)) {
        text_skip_line(cfg);
        text_read_line(cfg, line, parameter_length);
        if (!file_exists(line)) config_stop("Files missing!", "", "", line);
        text_skip_line(cfg);
        text_skip_line(cfg);
    }
    text_close(cfg);
}

}  // namespace shell
