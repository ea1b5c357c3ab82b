// The catalogue GLOMBA.CFG: authors and entries, the start-up check of the
// needed files and the error stops that the checks lead to.
#pragma once

#include <cstdint>

namespace shell {

constexpr int max_authors = 20;
constexpr int max_entries = 250;
constexpr int author_name_length = 14;
constexpr int title_length = 19;
constexpr int parameter_length = 66;

constexpr const char* catalogue_name = "GLOMBA.CFG";
constexpr const char* end_marker = "[END]";

enum EntryType : int16_t { type_text = 0, type_pic = 1, type_bild = 2, type_extern = 3, type_anim = 4 };

struct CatalogueEntry {
    char entry_title[title_length + 1];
    int16_t author_number;  // 1-based into `authors`; 0 or less: none
    int16_t entry_type;
};

struct Catalogue {
    uint8_t author_count;
    char authors[max_authors + 1][author_name_length + 1];  // numbered from 1
    int16_t entry_count;
    CatalogueEntry entries[max_entries + 1];                 // numbered from 1
    char parameter[parameter_length + 1];                    // of `loaded_entry` only
};

// True when `name` is not empty, is no directory and opens for reading.
bool file_exists(const char* name);
// Ends the shell unless the catalogue, GLOMBA.002, GLOMBA.DAT, GLOMBA.003
// and every entry's file are there.
void check_files();
void load_catalogue();
// Reads the parameter of `current_entry` afresh from the catalogue on disk.
void read_parameter();
// Attribute 7, clear screen, the message pieces, two line ends, cursor on,
// exit code 1. Headless, the message is also one line on pcrun's standard
// error, with the file that is `missing` when one is.
[[noreturn]] void config_stop(const char* first, const char* second = "", const char* third = "",
                              const char* missing = nullptr);

// The menu's label of an entry type; "" for a type without one.
const char* type_label(int16_t entry_type);

}  // namespace shell
