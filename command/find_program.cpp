// Looking up the program a command word names, in the current directory.
#include <cstring>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/pc.h"

namespace command {

namespace {

// A file counts as there only if it opens for reading. Directories are ruled out first, and the
// handle is closed at once so that a search holds none open.
bool file_exists(const char* name) {
    if (pc::dos_is_directory(name)) return false;
    uint16_t handle = 0;
    if (pc::dos_open(name, pc::open_read, handle) != 0) return false;
    pc::dos_close(handle);
    return true;
}

}  // namespace

bool is_batch_name(const char* name) {
    size_t n = strlen(name);
    // The length test comes first, or name + n - 4 would point before the start of a short name.
    return n >= 4 && same_text(name + n - 4, ".BAT");
}

bool find_program(const char* word, char* found) { return find_program_with(word, found, file_exists); }

bool find_program_with(const char* word, char* found, bool (*file_exists)(const char* name)) {
    // Only names of the current directory: no drive, no path, no "..".
    if (word[0] == '\0' || word[0] == '.' || strchr(word, '\\') || strchr(word, ':')) return false;
    size_t n = strlen(word);
    // This also bounds the copies below: 12 characters and the terminator just fill found.
    if (n > max_name) return false;
    if (strchr(word, '.')) {
        if (!file_exists(word)) return false;
        memcpy(found, word, n + 1);
        return true;
    }
    static const char* const extensions[] = {"", ".COM", ".EXE", ".BAT"};
    for (const char* extension : extensions) {
        size_t e = strlen(extension);
        // Only this extension is passed over. A nine-letter name is still tried bare, but with
        // .COM it would need 13 characters.
        if (n + e > max_name) continue;
        char candidate[max_name + 1];
        memcpy(candidate, word, n);
        memcpy(candidate + n, extension, e + 1);
        if (file_exists(candidate)) {
            // found is written only on success; after a false return its contents are unchanged.
            memcpy(found, candidate, n + e + 1);
            return true;
        }
    }
    return false;
}

}  // namespace command
