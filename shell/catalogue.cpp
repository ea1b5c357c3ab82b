// Reading the catalogue's authors and entries, and an entry's parameter.
#include "shell/catalogue.h"

#include <cstring>

#include "machine/pc.h"
#include "shell/main_flow.h"
#include "shell/shell_state.h"
#include "shell/text_file.h"
#include "shell/viewer.h"

namespace shell {

namespace {
constexpr size_t long_line = 80;

// The first `max` characters of `line` (or all of it, when shorter).
void keep_start(char* to, const char* line, size_t max) {
    size_t length = std::strlen(line);
    if (length > max) length = max;
    std::memcpy(to, line, length);
    to[length] = 0;
}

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
    shell_state.running = 1;
    TextFile cfg;
    open_catalogue(cfg);
    char line[long_line + 1];
    text_skip_line(cfg);

    shell_state.catalogue.author_count = 0;
    bool found_end = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, long_line);
        if (std::strcmp(line, end_marker) == 0) {
            found_end = true;
        } else {
            if (shell_state.catalogue.author_count == max_authors)
                config_stop("To many authors. No more than 20 is allowed.");
            keep_start(shell_state.catalogue.authors[++shell_state.catalogue.author_count], line, author_name_length);
        }
    }
    if (text_eof(cfg)) config_stop("Error loading ", catalogue_name);

    int16_t n = 0;
    do {
        CatalogueEntry& e = shell_state.catalogue.entries[++n];
        text_read_line(cfg, line, long_line);
        keep_start(e.entry_title, line, title_length);
        text_skip_line(cfg);
        e.author_number = text_read_number(cfg);
        if (e.author_number > shell_state.catalogue.author_count)
            config_stop("Error in ", catalogue_name, ". Check the authors.");
        e.entry_type = text_read_number(cfg);
        if (e.entry_type > type_anim) config_stop("Type definition error in ", catalogue_name);
    } while (!text_eof(cfg) && n < max_entries);
    text_close(cfg);

    shell_state.catalogue.entry_count = n;
    shell_state.current_entry = 1;
    shell_state.loaded_entry = 0;
    shell_state.text_colour = 15;
}

void read_parameter() {
    shell_state.loaded_entry = 0;
    TextFile cfg;
    open_catalogue(cfg);
    skip_to_entries(cfg);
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
