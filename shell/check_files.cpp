// The start-up check of the files the shell needs, and its error stops.
#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/catalogue_read.h"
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

[[noreturn]] void stop_at(CatalogueFault fault, int, const char* name) {
    if (fault == fault_bad_number) pc::runtime_error(error_bad_number);
    if (fault == fault_cannot_find) cannot_find(name);
    const FaultMessage& m = fault_messages[fault];
    config_stop(m.first, m.second, m.third, fault == fault_file_missing ? name : nullptr);
}
}  // namespace

const CatalogueReading shell_reading = {file_exists, stop_at, nullptr};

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
    check_needed_files(shell_reading);
    TextFile cfg;
    uint16_t error = text_open(cfg, catalogue_name);
    if (error) pc::runtime_error(error);
    check_entry_files(cfg, shell_reading);
    text_close(cfg);
}

}  // namespace shell
