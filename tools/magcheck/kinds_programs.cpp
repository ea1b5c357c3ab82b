// Programs and batch files: a program as the loader would take it, a batch
// file line by line with each command looked up as the command processor
// looks it up.
#include <vector>

#include "command/command.h"
#include "command/line_parse.h"
#include "machine/loader.h"
#include "magcheck.h"

namespace magcheck {

namespace {

std::string loader_says(uint16_t error) {
    switch (error) {
        case 0: return "";
        case 2: return "no such file";
        case 5: return "the loader refuses it (Access denied: not executable)";
        case 11: return "no program the machine can start (EXEC failure)";
        default: return "the loader gives DOS error " + std::to_string(error);
    }
}

bool folder_has(const char* name) {
    std::string host_path, why;
    return is_present_file(name, host_path, why);
}

// The batch file's lines as the processor reads them: a line feed ends a
// line, a carriage return before it is dropped, a Ctrl-Z ends the file.
std::vector<std::string> batch_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    for (; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
        if (bytes[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.substr(0, command::max_line));
            line.clear();
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line.substr(0, command::max_line));
    return lines;
}

// What the processor would say to one line; "" when it knows the command.
std::string batch_line_fault(const std::string& text) {
    const char* start = command::skip_blanks(text.c_str());
    if (*start == ':') return "";  // a label
    if (*start == '@') start = command::skip_blanks(start + 1);
    if (*start == '@') start = command::skip_blanks(start + 1);
    if (*start == '\0') return "";
    const char* internal = nullptr;
    if (command::internal_arguments(start, internal)) return "";

    char word[command::max_name + 1];
    char found[command::max_name + 1];
    const char* rest = command::take_word(start, word, sizeof word);
    if (!rest || word[0] == '\0' || !command::find_program_with(word, found, folder_has))
        return "Bad command or file name";
    if (command::is_batch_name(found)) return "";
    std::string host_path, why;
    is_present_file(found, host_path, why);
    std::string says = loader_says(pc::check_program(host_path));
    return says.empty() ? "" : std::string(found) + ": " + says;
}

}  // namespace

std::string check_program(const std::string&, const std::string& host_path) {
    return loader_says(pc::check_program(host_path));
}

std::string check_batch(const std::string&, const std::string& host_path) {
    // The processor reads a line at a time; a megabyte is more than any batch file of the magazine.
    std::string bytes;
    if (!read_start(host_path, 1 << 20, bytes)) return "cannot be read";
    std::vector<std::string> lines = batch_lines(bytes);
    std::string faults;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string fault = batch_line_fault(lines[n]);
        if (fault.empty()) continue;
        if (!faults.empty()) faults += "; ";
        faults += "line " + std::to_string(n + 1) + " \"" + lines[n] + "\": " + fault;
    }
    return faults;
}

}  // namespace magcheck
