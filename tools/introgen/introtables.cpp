// introtables PICTURE.png FONT.png OUT.h OUT.cpp: the intro's picture, its
// palette, the font sheet and the glyph table as C++ tables
// (intro_assets::picture, palette, font_sheet, glyph_table). The font
// sheet's own palette is not used: the picture's palette colours it.
#include <cstdio>
#include <string>

#include "tools/introgen/font_layout.h"
#include "tools/png2pic/picture_file.h"

namespace {

void write_bytes(FILE* f, const char* name, const uint8_t* bytes, int count) {
    std::fprintf(f, "alignas(16) const uint8_t %s[%d] = {\n", name, count);
    for (int i = 0; i < count; ++i) std::fprintf(f, "%d,%s", bytes[i], i % 32 == 31 ? "\n" : "");
    std::fprintf(f, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: introtables PICTURE.png FONT.png OUT.h OUT.cpp\n");
        return 2;
    }
    static picture_file::Picture picture, sheet;
    std::string error;
    if (!picture_file::read_png(argv[1], picture, error) || !picture_file::read_png(argv[2], sheet, error)) {
        std::fprintf(stderr, "introtables: %s\n", error.c_str());
        return 1;
    }
    uint16_t glyph_table[256];
    introgen::make_glyph_table(glyph_table);

    FILE* h = std::fopen(argv[3], "w");
    FILE* c = std::fopen(argv[4], "w");
    if (!h || !c) {
        std::fprintf(stderr, "introtables: cannot write %s or %s\n", argv[3], argv[4]);
        return 1;
    }
    std::fprintf(h,
                 "// Made by introtables from assets/intro/; do not edit.\n#pragma once\n#include <cstdint>\n"
                 "namespace intro_assets {\nextern const uint8_t picture[64000];\nextern const uint8_t palette[768];\n"
                 "extern const uint8_t font_sheet[64000];\nextern const uint16_t glyph_table[256];\n}\n");
    std::fprintf(c, "// Made by introtables from assets/intro/; do not edit.\n#include \"intro_assets.h\"\n"
                    "namespace intro_assets {\n");
    write_bytes(c, "picture", picture.pixels, picture_file::pixel_count);
    write_bytes(c, "palette", picture.palette, picture_file::palette_size);
    write_bytes(c, "font_sheet", sheet.pixels, picture_file::pixel_count);
    std::fprintf(c, "const uint16_t glyph_table[256] = {\n");
    for (int i = 0; i < 256; ++i) std::fprintf(c, "%d,%s", glyph_table[i], i % 16 == 15 ? "\n" : "");
    std::fprintf(c, "};\n}\n");
    const bool ok = std::fclose(h) == 0 && std::fclose(c) == 0;
    return ok ? 0 : 1;
}
