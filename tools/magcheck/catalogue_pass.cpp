// The catalogue read by the shell's own reading, on host files: the shell's
// checks with the shell's messages, then each entry's file of its kind.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "magcheck.h"
#include "shell/catalogue_read.h"

namespace magcheck {

namespace {

// Why the last name asked of host_file_exists is not there.
std::string last_why;
// The catalogue's last line: a fault past it is one of the file ending too soon.
int last_line = 0;

// Lets the shell's own code read the catalogue from host files, and turns what it finds into
// notes. The shell reaches this code through the three callbacks of host_reading: one answers
// whether a file is there, one reports faults and one keeps entries. They share state through the
// variables above: last_why holds the reason for the latest missing name, so a fault has to be
// reported before another name is asked. check_catalogue sets the order, reopening the file for
// each pass: last_line first, then the shell's checks, then the checks that need the entries.
bool host_file_exists(const char* name) {
    std::string host_path;
    return is_present_file(name, host_path, last_why);
}

// The message is stored in three parts; of the faults, only fault_cannot_find has the name put
// after them.
std::string message_of(shell::CatalogueFault fault, const char* name) {
    const shell::FaultMessage& m = shell::fault_messages[fault];
    std::string text = std::string(m.first) + m.second + m.third;
    if (fault == shell::fault_cannot_find) text += name;
    return text;
}

void noted_fault(shell::CatalogueFault fault, int line, const char* name) {
    std::string text = message_of(fault, name);
    // Faults of the reads name a line of the file (an empty file has line 1 only).
    bool of_folder = line == 0 && *name;
    if (!of_folder) line = std::max(1, std::min(line, last_line));
    if (of_folder) text = std::string(name) + ": " + text + " (" + last_why + ")";
    else if (fault == shell::fault_file_missing && !*name)
        text += " (an empty line where a file name belongs, or the end of the file)";
    else if (fault == shell::fault_file_missing) text += std::string(" (") + name + ": " + last_why + ")";
    note(line, text);
}

// The parameter is held as a string of its own, so the record does not depend on the shell's
// buffer after the callback returns.
struct EntryRecord {
    int16_t number;
    shell::CatalogueEntry entry;
    std::string parameter;
    shell::EntryLines lines;
};
std::vector<EntryRecord> entries;

void keep_entry(int16_t number, const shell::CatalogueEntry& entry, const char* parameter,
                const shell::EntryLines& lines) {
    entries.push_back({number, entry, parameter, lines});
}

const shell::CatalogueReading host_reading = {host_file_exists, noted_fault, keep_entry};

// The file of one entry, by its type.
std::string check_entry_file(int16_t type, const std::string& name, const std::string& host_path) {
    switch (type) {
        case shell::type_text:
        case shell::type_pic: return check_text(name, host_path);
        case shell::type_bild: return check_picture(name, host_path);
        case shell::type_anim: return check_animation(name, host_path);
        case shell::type_extern: {
            size_t n = name.size();
            // The length test comes first because a name shorter than four characters would put
            // the pointer before its start. Case is ignored, as DOS does.
            bool batch = n >= 4 && strcasecmp(name.c_str() + n - 4, ".BAT") == 0;
            return batch ? check_batch(name, host_path) : check_program(name, host_path);
        }
        default: return "";
    }
}

void check_entry(const EntryRecord& e) {
    const std::string& name = e.parameter;
    if (e.entry.entry_type < 0)
        note(e.lines.type, "type " + std::to_string(e.entry.entry_type) + ": the entry cannot be opened");
    std::string why = untypable(name);
    // An empty name is left out, since there is nothing to type.
    if (!name.empty() && !why.empty()) note(e.lines.parameter, name + ": a DOS user could not type the name: it " + why);
    std::string host_path, missing;
    if (!is_present_file(name, host_path, missing)) return;  // the shell's own check has said so
    std::string fault = check_entry_file(e.entry.entry_type, name, host_path);
    if (!fault.empty()) note(e.lines.parameter, name + ": " + fault);
}

// Lines longer than the menu keeps: titles of 19 characters, names of 14.
void check_lengths(const std::string& host_path) {
    shell::TextFile cfg;
    if (!open_host_text(cfg, host_path)) return;
    char line[256];
    // Goes through the file once, forwards only, so the entries must be in the order of their
    // title lines.
    for (const EntryRecord& e : entries) {
        while (cfg.line < e.lines.title && !shell::text_eof(cfg)) shell::text_skip_line(cfg);
        // One byte of the buffer is left over for the end of the string.
        size_t length = shell::text_read_line(cfg, line, sizeof line - 1);
        if (length > size_t(shell::title_length))
            note(e.lines.title, "the title is " + std::to_string(length) + " characters long; the menu shows its first " +
                                    std::to_string(shell::title_length) + " (\"" +
                                    std::string(line, shell::title_length) + "\")");
    }
    close_host_text(cfg);
}

// The first line is read apart from the loop and only compared with the marker. The loop then
// measures names until the marker, so that the titles after it are not judged by the authors'
// limit.
void check_author_names(const std::string& host_path) {
    shell::TextFile cfg;
    if (!open_host_text(cfg, host_path)) return;
    char line[256];
    shell::text_read_line(cfg, line, sizeof line - 1);
    if (std::strcmp(line, shell::end_marker) == 0)
        note(1, "the first line reads [END]: the shell's start-up check takes it for the end of the authors");
    while (!shell::text_eof(cfg)) {
        size_t length = shell::text_read_line(cfg, line, sizeof line - 1);
        if (std::strcmp(line, shell::end_marker) == 0) break;
        if (length > size_t(shell::author_name_length))
            note(cfg.last_line, "the author's name is " + std::to_string(length) +
                                    " characters long; the menu shows its first " +
                                    std::to_string(shell::author_name_length) + " (\"" +
                                    std::string(line, shell::author_name_length) + "\")");
    }
    close_host_text(cfg);
}

}  // namespace

void check_catalogue() {
    // Both outlive a call, so they are cleared for a fresh check.
    entries.clear();
    last_line = 0;
    shell::check_needed_files(host_reading);
    std::string host_path;
    if (!is_present_file(shell::catalogue_name, host_path, last_why)) return;

    shell::TextFile cfg;
    if (!open_host_text(cfg, host_path)) return;
    while (!shell::text_eof(cfg)) shell::text_skip_line(cfg);
    // The whole file is skipped through just to learn this number, which noted_fault needs before
    // the shell's checks start to report.
    last_line = cfg.last_line;
    close_host_text(cfg);

    if (!open_host_text(cfg, host_path)) return;
    shell::check_entry_files(cfg, host_reading);
    close_host_text(cfg);

    static shell::Catalogue catalogue;
    if (!open_host_text(cfg, host_path)) return;
    shell::read_catalogue(cfg, catalogue, host_reading);
    // This and the line number belong to the open file, so they are taken before it is closed.
    bool more = !shell::text_eof(cfg);
    int unreachable = cfg.line;
    close_host_text(cfg);
    // Text left over counts only when the table is full; a reading that stopped sooner had another
    // reason.
    if (more && catalogue.entry_count == shell::max_entries)
        note(unreachable, "entries past the " + std::to_string(shell::max_entries) +
                              "th cannot be reached in the menu");

    check_author_names(host_path);
    check_lengths(host_path);
    for (const EntryRecord& e : entries) check_entry(e);
}

}  // namespace magcheck
