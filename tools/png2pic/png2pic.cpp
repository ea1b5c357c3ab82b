// png2pic IN.png OUT.pic: turns a 320 x 200 indexed PNG into a picture file
// for the magazine (palette components reduced to the DAC's six bits).
#include <cstdio>

#include "tools/png2pic/picture_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: png2pic IN.png OUT.pic\n");
        return 2;
    }
    static picture_file::Picture picture;
    std::string error;
    if (!picture_file::read_png(argv[1], picture, error) || !picture_file::write_pic(argv[2], picture, error)) {
        fprintf(stderr, "png2pic: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
