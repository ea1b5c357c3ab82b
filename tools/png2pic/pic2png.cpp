// pic2png IN.pic OUT.png: turns a picture file back into an indexed PNG, to
// look at it or to edit it.
#include "tools/png2pic/picture_file.h"

int main(int argc, char** argv) {
    return picture_file::convert(argc, argv, "pic2png", "IN.pic OUT.png", picture_file::read_pic,
                                 picture_file::write_png);
}
