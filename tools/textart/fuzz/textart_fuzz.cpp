// libFuzzer target over textart's readers. Each input is taken three ways:
//  - as an .art file: parse_art either gives a picture of size columns x
//    rows, or fails with a textart::Error that names the place. A picture it
//    gives, written with write_art and read back, must come back cell for
//    cell;
//  - as a font sheet: the same for parse_font and write_font;
//  - as raw cells, as --from-dump takes a screen dump: a picture of up to
//    80 columns written with write_art must read back cell for cell.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textart.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "textart_fuzz: %s\n", what);
    std::abort();
}

bool same_art(const textart::Art& a, const textart::Art& b) {
    return a.name == b.name && a.columns == b.columns && a.rows == b.rows && a.cells == b.cells;
}

void round_trip(const textart::Art& art) {
    std::string written = textart::write_art(art);
    textart::Art again;
    try {
        again = textart::parse_art(written, "written.art");
    } catch (const textart::Error& e) {
        std::fprintf(stderr, "textart_fuzz: written art does not read back: %s\n%s", e.what(), written.c_str());
        std::abort();
    }
    check(same_art(art, again), "written art reads back different");
}

// Reads `text` as the file `file` with `parse` into `out`: true when it
// reads; false when it fails, which it must do with an error naming `file`.
template <class Read>
bool reads(Read (*parse)(const std::string&, const std::string&), const std::string& text, const char* file,
           Read& out) {
    try {
        out = parse(text, file);
        return true;
    } catch (const textart::Error& e) {
        check(std::string(e.what()).rfind(std::string(file) + ":", 0) == 0, "error without its place");
        return false;
    }
}

void as_art(const std::string& text) {
    textart::Art art;
    if (!reads(textart::parse_art, text, "fuzz.art", art)) return;
    check(art.columns >= 1 && art.rows >= 1, "empty picture");
    check(art.cells.size() == size_t(art.columns) * art.rows * 2, "cell table of the wrong size");
    check(textart::is_identifier(art.name), "name is no identifier");
    textart::art_header(art, "fuzz.art");
    textart::art_source(art);
    round_trip(art);
}

void as_font(const std::string& text) {
    textart::Font font;
    if (!reads(textart::parse_font, text, "fuzz.font", font)) return;
    check(font.glyphs.size() == 256 * 16, "glyph table of the wrong size");
    textart::font_header(font, "fuzz.font");
    textart::font_source(font);
    textart::Font again = textart::parse_font(textart::write_font(font), "written.font");
    check(again.name == font.name && again.glyphs == font.glyphs, "written font reads back different");
}

void as_cells(const uint8_t* data, size_t size) {
    if (size < 3) return;
    textart::Art art;
    art.name = "dump";
    art.columns = 1 + data[0] % 80;
    size_t cells = (size - 1) / 2;
    art.rows = int(cells / size_t(art.columns));
    if (art.rows < 1 || art.rows > 1000) return;
    art.cells.assign(data + 1, data + 1 + size_t(art.rows) * art.columns * 2);
    round_trip(art);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    as_art(text);
    as_font(text);
    as_cells(data, size);
    return 0;
}
