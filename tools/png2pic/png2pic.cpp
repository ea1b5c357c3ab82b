// png2pic IN.png OUT.pic: turns a 320 x 200 indexed PNG into a picture file
// for the magazine (palette components reduced to the DAC's six bits).
#include "tools/png2pic/picture_file.h"

int main(int argc, char** argv) {
    return picture_file::convert(argc, argv, "png2pic", "IN.png OUT.pic", picture_file::read_png,
                                 picture_file::write_pic);
}
