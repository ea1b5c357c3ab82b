// pic2png IN.pic OUT.png: turns a picture file back into an indexed PNG, to
// look at it or to edit it.
#include <cstdio>

#include "tools/png2pic/picture_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: pic2png IN.pic OUT.png\n");
        return 2;
    }
    static picture_file::Picture picture;
    std::string error;
    if (!picture_file::read_pic(argv[1], picture, error) || !picture_file::write_png(argv[2], picture, error)) {
        fprintf(stderr, "pic2png: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
