/*
 * Checks that the shell's files exist and turns the catalogue's text into its table of authors and
 * entries. Problems go to the caller's fault function with a line number and a name, and the code
 * is written to carry on if that function returns. Both catalogue readers need the file at its
 * start and follow the same layout: author lines up to the end marker, then four lines for each
 * entry.
 */
#include "shell/catalogue_read.h"

#include <cstring>

namespace shell {

// The rows follow the order of the fault values. The assertion below compares only their number,
// so a new fault needs its message at the matching place.
const FaultMessage fault_messages[] = {
    {"Error loading ", catalogue_name, ""},
    {"Files missing!", "", ""},
    {"Can't find ", "", ""},
    {"To many authors. No more than 20 is allowed.", "", ""},
    {"Error in ", catalogue_name, ". Check the authors."},
    {"Type definition error in ", catalogue_name, ""},
    {"Runtime error 106: Invalid numeric format.", "", ""},
};
static_assert(sizeof fault_messages / sizeof *fault_messages == fault_bad_number + 1, "a message for each fault");

// Checked from top to bottom, so the catalogue itself is reported before the other files.
const NeededFile needed_files[needed_file_count] = {
    {catalogue_name, fault_no_end},
    {"GLOMBA.002", fault_file_missing},
    {"GLOMBA.DAT", fault_cannot_find},
    {"GLOMBA.003", fault_cannot_find},
};

namespace {
constexpr size_t long_line = 80;

// The first `max` characters of `line` (or all of it, when shorter).
void keep_start(char* to, const char* line, size_t max) {
    // The target needs room for max + 1 bytes: a name of 17 characters with max 14 keeps 14 and
    // gets its zero at index 14.
    size_t length = std::strlen(line);
    if (length > max) length = max;
    std::memcpy(to, line, length);
    to[length] = 0;
}

int16_t read_number(TextFile& cfg, const CatalogueReading& reading, int& line) {
    int16_t value = 0;
    bool good = text_parse_number(cfg, value);
    // Set before the fault is reported, and handed back so that later range checks can name the
    // same line.
    line = cfg.last_line;
    if (!good) reading.fault(fault_bad_number, line, "");
    return value;
}
}  // namespace

void check_needed_files(const CatalogueReading& reading) {
    for (const NeededFile& needed : needed_files)
        if (!reading.file_exists(needed.name)) reading.fault(needed.fault, 0, needed.name);
}

void check_entry_files(TextFile& cfg, const CatalogueReading& reading) {
    char line[parameter_length + 1];
    bool found_end = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, parameter_length);
        found_end = std::strcmp(line, end_marker) == 0;
    }
    // A marker on the very last line counts as a missing one, since no entry follows it. The
    // return keeps the entry loop from running should the fault function come back.
    if (text_eof(cfg)) {
        reading.fault(fault_no_end, cfg.last_line, "");
        return;
    }
    while (!text_eof(cfg)) {
        // Of an entry's four lines only the second, the parameter, names a file; title, author and
        // type are passed over.
        text_skip_line(cfg);
        text_read_line(cfg, line, parameter_length);
        if (!reading.file_exists(line)) reading.fault(fault_file_missing, cfg.last_line, line);
        text_skip_line(cfg);
        text_skip_line(cfg);
    }
}

void read_catalogue(TextFile& cfg, Catalogue& into, const CatalogueReading& reading) {
    char line[long_line + 1];
    text_skip_line(cfg);

    into.author_count = 0;
    bool found_end = false;
    bool too_many = false;
    while (!found_end && !text_eof(cfg)) {
        text_read_line(cfg, line, long_line);
        if (std::strcmp(line, end_marker) == 0) {
            found_end = true;
        } else if (into.author_count == max_authors) {
            // Reported once, at the twenty-first author. Further names are dropped, but reading
            // goes on because the entries start only after the marker.
            if (!too_many) reading.fault(fault_too_many_authors, cfg.last_line, "");
            too_many = true;
        } else {
            // Counting up first leaves element 0 unused and makes the index equal the author's
            // number; the last one, 20, still fits the array of 21.
            keep_start(into.authors[++into.author_count], line, author_name_length);
        }
    }
    if (text_eof(cfg)) {
        reading.fault(fault_no_end, cfg.last_line, "");
        into.entry_count = 0;
        return;
    }

    int16_t n = 0;
    // The end of the file was ruled out above, so at least one entry is read. The limit in the
    // condition keeps n at 250 or less, the last index of the array.
    do {
        CatalogueEntry& e = into.entries[++n];
        EntryLines lines;
        text_read_line(cfg, line, long_line);
        lines.title = cfg.last_line;
        keep_start(e.entry_title, line, title_length);
        char parameter[parameter_length + 1];
        text_read_line(cfg, parameter, parameter_length);
        lines.parameter = cfg.last_line;
        e.author_number = read_number(cfg, reading, lines.author);
        // Possible only now that the author list is complete. Zero or less means no author and
        // passes.
        if (e.author_number > into.author_count) reading.fault(fault_unknown_author, lines.author, "");
        e.entry_type = read_number(cfg, reading, lines.type);
        if (e.entry_type > type_anim) reading.fault(fault_bad_type, lines.type, "");
        // The parameter goes only to this optional function and is not kept in the table, which
        // has room for a single entry's parameter.
        if (reading.entry) reading.entry(n, e, parameter, lines);
    } while (!text_eof(cfg) && n < max_entries);
    into.entry_count = n;
}

}  // namespace shell
