// Reading the catalogue's authors and entries, and an entry's parameter.
#include "shell/catalogue.h"

#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue_read.h"
#include "shell/main_flow.h"
#include "shell/text_file.h"
#include "shell/viewer.h"

namespace shell {

Catalogue catalogue;
int16_t current_entry = 1;
int16_t loaded_entry = 0;

namespace {
constexpr size_t long_line = 80;

void open_catalogue(TextFile& cfg) {
    uint16_t error = text_open(cfg, catalogue_name);
    if (error) pc::runtime_error(error);
}

// Skips the catalogue's first line and its author list; stops the shell
// when the file ends before an entry.
void skip_to_entries(TextFile& cfg) {
    char line[long_line + 1];
    text_skip_line(cfg);
    bool found_end = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, long_line);
        found_end = std::strcmp(line, end_marker) == 0;
    }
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
    running = 1;
    TextFile cfg;
    open_catalogue(cfg);
    read_catalogue(cfg, catalogue, shell_reading);
    text_close(cfg);

    current_entry = 1;
    loaded_entry = 0;
    text_colour = 15;
}

void read_parameter() {
    loaded_entry = 0;
    TextFile cfg;
    open_catalogue(cfg);
    skip_to_entries(cfg);
    for (int16_t n = 1; n < current_entry; ++n) {
        for (int i = 0; i < 4; ++i) text_skip_line(cfg);
        ++loaded_entry;
    }
    text_skip_line(cfg);
    text_read_line(cfg, catalogue.parameter, parameter_length);
    loaded_entry = current_entry;
    text_close(cfg);
}

}  // namespace shell
