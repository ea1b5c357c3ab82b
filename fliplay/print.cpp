// Messages on standard output. A file name is only ever an argument of a
// fixed format, so a name holding "%" prints as it is.
#include <cstdio>

#include "fliplay/platform.h"

namespace fli {

void print(const char* text) { pc::std_out(text); }

void print_named(const char* format, const char* name) {
    char line[300];
    std::snprintf(line, sizeof line, format, name);
    pc::std_out(line);
}

}  // namespace fli
