// The converters' run: one file in, one file out.
#include <cstdio>

#include "tools/png2pic/picture_file.h"

namespace picture_file {

int convert(int argc, char** argv, const char* program, const char* files, ReadFile read, WriteFile write) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s %s\n", program, files);
        return 2;
    }
    static Picture picture;
    std::string error;
    if (!read(argv[1], picture, error) || !write(argv[2], picture, error)) {
        fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace picture_file
