// picgen OUTDIR: draws the magazine's generated pictures and writes them as
// indexed PNGs (title.png, snow.png, plasma.png, pelton.png) into OUTDIR,
// where an editor can take them further; png2pic turns them into picture
// files. picgen OUTDIR NAME... draws only the pictures named.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/picgen/pictures.h"

namespace {

struct Entry {
    const char* name;
    void (*draw)(picture_file::Picture&);
};

const Entry entries[] = {
    {"title", picgen::draw_title},
    {"snow", picgen::draw_snowy_night},
    {"plasma", picgen::draw_plasma},
    {"pelton", picgen::draw_pelton_portrait},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: picgen OUTDIR [title|snow|plasma|pelton]...\n");
        return 2;
    }
    static picture_file::Picture picture;
    for (const Entry& e : entries) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i) wanted = wanted || strcmp(argv[i], e.name) == 0;
        if (!wanted) continue;
        memset(&picture, 0, sizeof picture);
        e.draw(picture);
        std::string error;
        std::string path = std::string(argv[1]) + "/" + e.name + ".png";
        if (!picture_file::write_png(path, picture, error)) {
            fprintf(stderr, "picgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
