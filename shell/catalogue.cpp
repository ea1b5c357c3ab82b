// Reading the catalogue's authors and entries, and an entry's parameter.
#include "shell/catalogue.h"

#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue_read.h"
#include "shell/main_flow.h"
#include "shell/shell_state.h"
#include "shell/text_file.h"
#include "shell/viewer.h"

namespace shell {

namespace {
constexpr size_t long_line = 80;

void open_catalogue(TextFile& cfg) {
    uint16_t error = text_open(cfg, catalogue_name);
    if (error) pc::runtime_error(error);
}

// Skips the catalogue's first line and its author list; stops the shell
// when the file ends before an entry.
void skip_to_entries(TextFile& cfg) {
    // One byte more than the longest line asked for, to hold the closing zero.
    char line[long_line + 1];
    text_skip_line(cfg);
    bool found_end = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, long_line);
        found_end = std::strcmp(line, end_marker) == 0;
    }
    // Reaching the end is an error even when the marker was found, because a marker on the last
    // line leaves no entry to read.
    if (text_eof(cfg)) config_stop("Error loading ", catalogue_name);
}
}  // namespace

const char* type_label(int16_t entry_type) {
    switch (entry_type) {
        case type_text: return "Text";
        case type_pic: return "Pic ";
        case type_bild: return "Bild";
        case type_extern: return "Extern";
        case type_anim: return "Anim";
        default: return "";
    }
}

void load_catalogue() {
    shell_state.running = 1;
    TextFile cfg;
    open_catalogue(cfg);
    read_catalogue(cfg, shell_state.catalogue, shell_reading);
    text_close(cfg);

    // The first entry is selected, but no parameter is held yet; loaded_entry 0 says so until
    // read_parameter has run.
    shell_state.current_entry = 1;
    shell_state.loaded_entry = 0;
    shell_state.text_colour = 15;
}

void read_parameter() {
    // Stays below current_entry until the parameter is in, so an old parameter is not taken for
    // the new entry's.
    shell_state.loaded_entry = 0;
    TextFile cfg;
    open_catalogue(cfg);
    skip_to_entries(cfg);
    // An entry takes four lines: title, parameter, author and type. For entry 3 this passes eight
    // lines, then the title is skipped and the tenth line after the marker is read.
    for (int16_t n = 1; n < shell_state.current_entry; ++n) {
        for (int i = 0; i < 4; ++i) text_skip_line(cfg);
        ++shell_state.loaded_entry;
    }
    text_skip_line(cfg);
    text_read_line(cfg, shell_state.catalogue.parameter, parameter_length);
    shell_state.loaded_entry = shell_state.current_entry;
    text_close(cfg);
}

}  // namespace shell
