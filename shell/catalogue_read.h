// The catalogue's whole reads, as the shell makes them at start-up: the
// files it needs, the check of the files that entries name, and the read
// of authors and entries. Each fault found goes to the caller's `fault` and
// the read goes on when it returns: the shell stops in it, so it meets the
// first fault; magcheck notes it and meets them all.
#pragma once

#include <cstdint>

#include "shell/catalogue.h"
#include "shell/text_file.h"

namespace shell {

enum CatalogueFault : uint8_t {
    fault_no_end,            // no "[END]" line, or nothing after it
    fault_file_missing,      // a needed file or an entry's file is not there
    fault_cannot_find,       // the player or the font program is not there
    fault_too_many_authors,  // a 21st author before "[END]"
    fault_unknown_author,    // an author number past the list
    fault_bad_type,          // an entry type above 4
    fault_bad_number,        // a number line that is no 16-bit number
};

// What the shell shows for a fault: up to three pieces, one after the other.
struct FaultMessage {
    const char* first;
    const char* second;
    const char* third;
};
extern const FaultMessage fault_messages[];  // by CatalogueFault; "Can't find " is followed by the name

// The files tested before the catalogue is read, in the shell's order.
struct NeededFile {
    const char* name;
    CatalogueFault fault;
};
constexpr int needed_file_count = 4;
extern const NeededFile needed_files[needed_file_count];

// Where an entry's lines are (number lines may follow blank lines).
struct EntryLines {
    int title, parameter, author, type;
};

struct CatalogueReading {
    bool (*file_exists)(const char* name);
    // A fault on `line` (0: none; the line the file ends on when it ends too soon).
    void (*fault)(CatalogueFault fault, int line, const char* name);
    // Each entry read by read_catalogue, numbered from 1, with its parameter
    // line (at most 66 characters); may be null.
    void (*entry)(int16_t number, const CatalogueEntry& entry, const char* parameter, const EntryLines& lines);
};

// The shell's own: the machine's files, and every fault stops it.
extern const CatalogueReading shell_reading;

// The catalogue and the fixed files, by file_exists.
void check_needed_files(const CatalogueReading& reading);
// From the first line on: "[END]", then every entry's file, also those past
// the last entry the menu can reach.
void check_entry_files(TextFile& cfg, const CatalogueReading& reading);
// The authors and up to 250 entries into `into`.
void read_catalogue(TextFile& cfg, Catalogue& into, const CatalogueReading& reading);

}  // namespace shell
