// introgen OUTDIR: draws the intro's picture and font sheet from code and
// writes them as indexed PNGs (picture.png, font.png) into
// OUTDIR, where a paint program can take them further.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/introgen/intro_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: introgen OUTDIR\n");
        return 2;
    }
    static picture_file::Picture picture, sheet;
    introgen::draw_intro_picture(picture);
    introgen::draw_font_sheet(sheet, picture.palette);
    const std::string dir = argv[1];
    std::string error;
    if (!picture_file::write_png(dir + "/picture.png", picture, error) ||
        !picture_file::write_png(dir + "/font.png", sheet, error)) {
        std::fprintf(stderr, "introgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
