// Text entries: read as the viewer reads them, into its table of 400 lines
// of 77 characters.
#include "magcheck.h"
#include "shell/viewer.h"

namespace magcheck {

std::string check_text(const std::string&, const std::string& host_path) {
    shell::TextFile file;
    if (!open_host_text(file, host_path)) return "cannot be read";
    char line[shell::line_width + 2];
    int lines = 0, first_long = 0;
    do {
        ++lines;
        // One character more than a line keeps tells a longer line.
        int length = int(shell::text_read_line(file, line, shell::line_width + 1));
        if (length > shell::line_width && first_long == 0) first_long = lines;
    } while (!shell::text_eof(file));
    close_host_text(file);

    std::string fault;
    if (lines > shell::max_lines)
        fault = "has " + std::to_string(lines) + " lines; the viewer holds the first " +
                std::to_string(shell::max_lines);
    if (first_long > 0) {
        if (!fault.empty()) fault += ", and ";
        fault += "its line " + std::to_string(first_long) + " is longer than the viewer's " +
                 std::to_string(shell::line_width) + " characters";
    }
    return fault;
}

}  // namespace magcheck
