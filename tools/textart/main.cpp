// textart: turns .art and .font files into C++ tables at build time, writes
// .art files from screen dumps, and draws PNG previews for the artist.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "preview.h"
#include "textart.h"

#include "machine/rom_font.h"

namespace {

// Printed on standard output by --help; an unknown option, a missing value or a wrong count of
// input files appends it to the Error text instead.
const char* usage =
    "usage:\n"
    "  textart FILE.art  --header OUT.h --source OUT.cpp   C++ table art::NAME of the cells\n"
    "  textart FILE.font --header OUT.h --source OUT.cpp   C++ table art::NAME[256*16] of the glyphs\n"
    "  textart --check FILE...                             read the files, report faults\n"
    "  textart --from-dump DUMP --name NAME [--columns C] [--output FILE.art]\n"
    "                                                      .art file from raw cells (pcrun --dump-text)\n"
    "  textart --to-dump OUT FILE.art                      raw cells of an .art file\n"
    "  textart --png OUT.png FILE.art [--font F.font] [--draw X,Y[,BYTES] [--screen-rows N]]\n"
    "                   [--scale N]\n"
    "                                                      preview; --draw places it as draw_image does\n"
    "  textart --png OUT.png FILE.font                     preview of a font sheet\n";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw textart::Error(path + ": cannot open");
    std::ostringstream s;
    // An empty file makes this insertion set failbit on s, but s.str() still gives an empty
    // string, so the reader or the dump check decides what to do with it.
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    // Closing first flushes what is still buffered, so the test below also catches a failure that
    // shows up only then, such as a full disk.
    out.close();
    if (!out) throw textart::Error(path + ": cannot write");
}

bool ends_with(const std::string& s, const std::string& tail) {
    // The size test must come first: with s shorter than tail, s.size() - tail.size() would wrap
    // round to a huge position and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string stem(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last dot counts: "art/pic.art" gives "pic" and "a.b.art" gives "a.b". Without a dot
    // rfind gives npos, and substr then keeps the whole base name.
    return base.substr(0, base.rfind('.'));
}

// The file's art or font, whose name must be the file's: the table it
// makes is named after the file.
template <class Parsed>
Parsed load_named(const std::string& path, Parsed (*parse)(const std::string& text, const std::string& file)) {
    // The path goes along as the file name for messages, so a fault in the text is reported under
    // the path given on the command line.
    Parsed parsed = parse(read_file(path), path);
    if (parsed.name != stem(path))
        throw textart::Error(path + ": name \"" + parsed.name + "\" differs from the file name; the table is named " +
                             "after the file, so they must agree");
    return parsed;
}

textart::Art load_art(const std::string& path) { return load_named(path, textart::parse_art); }
textart::Font load_font(const std::string& path) { return load_named(path, textart::parse_font); }

int number(const std::string& s, const char* what) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The empty string needs its own test, since strtol leaves end at the terminator for it as for
    // a good number. "12x" stops at the x and is refused; a value too big for long comes back
    // clamped and fails the range. Negative numbers pass because --draw may place art partly off
    // the screen, so callers that need a positive value must test for it.
    if (s.empty() || *end || v < -1000 || v > 100000) throw textart::Error(std::string("bad ") + what + ": " + s);
    return int(v);
}

// An empty string stands for an option that was not given, so an option given an empty value
// counts as absent too.
struct Options {
    std::vector<std::string> files;
    std::string header, source, png, font, from_dump, to_dump, name, output, draw;
    int columns = 80, screen_rows = 25, scale = 1;
    bool check = false;
};

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves i past it. That is how "--draw
        // -3,1" works: the -3,1 is used up here and never reaches the test for unknown options
        // below.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw textart::Error(a + " needs a value\n" + usage);
            return argv[++i];
        };
        if (a == "--header") o.header = value();
        else if (a == "--source") o.source = value();
        else if (a == "--png") o.png = value();
        else if (a == "--font") o.font = value();
        else if (a == "--from-dump") o.from_dump = value();
        else if (a == "--to-dump") o.to_dump = value();
        else if (a == "--name") o.name = value();
        else if (a == "--output" || a == "-o") o.output = value();
        else if (a == "--columns") o.columns = number(value(), "--columns");
        else if (a == "--draw") o.draw = value();
        else if (a == "--screen-rows") o.screen_rows = number(value(), "--screen-rows");
        else if (a == "--scale") o.scale = number(value(), "--scale");
        else if (a == "--check") o.check = true;
        else if (a == "--help" || a == "-h") {
            std::cout << usage;
            std::exit(0);
        } else if (!a.empty() && a[0] == '-') throw textart::Error("unknown option " + a + "\n" + usage);
        else o.files.push_back(a);
    }
    return o;
}

// The glyphs for a preview: the given sheet, else the VGA ROM font.
std::vector<uint8_t> preview_glyphs(const Options& o, int height) {
    std::vector<uint8_t> g;
    if (!o.font.empty()) {
        // Calls parse_font directly rather than load_font, so a sheet used only for drawing need
        // not be named after its file.
        textart::Font f = textart::parse_font(read_file(o.font), o.font);
        if (height == 16) return f.glyphs;
        // Row r joins sheet rows 2r and 2r + 1 with OR, so a stroke one row thick is kept
        // whichever row of the pair it is on. Row 3 of glyph 41h comes from bytes 65 * 16 + 6 =
        // 1046 and 1047.
        for (int code = 0; code < 256; ++code)  // a rough 8 x 8 from every other row
            for (int r = 0; r < 8; ++r) g.push_back(f.glyphs[code * 16 + r * 2] | f.glyphs[code * 16 + r * 2 + 1]);
        return g;
    }
    if (height == 16) return std::vector<uint8_t>(pc::rom_font_8x16, pc::rom_font_8x16 + 256 * 16);
    return std::vector<uint8_t>(pc::rom_font_8x8, pc::rom_font_8x8 + 256 * 8);
}

// The art placed on a screen of 80 columns as draw_image places it: image row
// i goes to byte offset (y - 1 + i) * 160 + 2 * x; what falls outside is cut.
std::vector<uint8_t> draw_on_screen(const textart::Art& art, const std::string& placement, int screen_rows) {
    std::vector<std::string> parts;
    std::stringstream ss(placement);
    // An empty part between commas stays in the list and is refused by number(); a comma at the
    // very end adds no part.
    for (std::string p; std::getline(ss, p, ',');) parts.push_back(p);
    if (parts.size() < 2 || parts.size() > 3) throw textart::Error("--draw takes X,Y or X,Y,BYTES");
    int x = number(parts[0], "x"), y = number(parts[1], "y");
    int bytes = parts.size() == 3 ? number(parts[2], "bytes") : art.columns * 2;
    // This limit also keeps the reads below inside art.cells, since i * bytes + b stays under rows
    // * columns * 2.
    if (bytes < 0 || bytes > art.columns * 2) throw textart::Error("--draw: bytes per row exceed the art's rows");
    std::vector<uint8_t> screen(size_t(80) * screen_rows * 2);
    for (size_t k = 0; k < screen.size(); k += 2) {
        screen[k] = ' ';
        screen[k + 1] = 0x07;
    }
    for (int i = 0; i < art.rows; ++i)
        for (int b = 0; b < bytes; ++b) {
            // The offset is linear, so only what lies before the first or after the last screen
            // byte is cut. A row that passes the right edge goes on in the next line: with x = 79
            // and y = 1, byte 2 lands at 158 + 2 = 160, the first cell of the second line. With y
            // = 0 the first image row starts at -160 and the second at 0.
            long offset = long(y - 1 + i) * 160 + 2L * x + b;
            if (offset >= 0 && offset < long(screen.size())) screen[offset] = art.cells[size_t(i) * bytes + b];
        }
    return screen;
}

int run(int argc, char** argv) {
    Options o = parse_options(argc, argv);
    if (o.check) {
        // The casts to void give both arms one type, as Font and Art differ. The first faulty file
        // ends the check, because its Error leaves the loop.
        for (const std::string& f : o.files) ends_with(f, ".font") ? (void)load_font(f) : (void)load_art(f);
        return 0;
    }
    if (!o.from_dump.empty()) {
        std::string dump = read_file(o.from_dump);
        if (o.name.empty() || !textart::is_identifier(o.name))
            throw textart::Error("--from-dump needs --name NAME, a C++ identifier");
        size_t row_bytes = size_t(o.columns) * 2;
        // The test for columns must stay ahead of the modulo: --columns 0 makes row_bytes 0, and a
        // negative count turns into a huge size_t. At 80 columns a dump of 4000 bytes gives 25
        // rows, and one of 161 bytes is refused.
        if (o.columns < 1 || dump.empty() || dump.size() % row_bytes != 0)
            throw textart::Error(o.from_dump + ": " + std::to_string(dump.size()) + " bytes is no whole number of " +
                                 std::to_string(o.columns) + "-cell rows");
        textart::Art art;
        art.name = o.name;
        art.columns = o.columns;
        art.rows = int(dump.size() / row_bytes);
        art.cells.assign(dump.begin(), dump.end());
        std::string text = textart::write_art(art);
        if (o.output.empty()) std::cout << text;
        else write_file(o.output, text);
        return 0;
    }
    if (o.files.size() != 1) throw textart::Error(std::string("give one input file\n") + usage);
    const std::string& input = o.files[0];
    if (ends_with(input, ".font")) {
        textart::Font font = load_font(input);
        if (!o.png.empty() && !textart::write_png(o.png, textart::render_font_sheet(font)))
            throw textart::Error(o.png + ": cannot write");
        // Only the bare file name is passed on, so the header text cannot vary with the directory
        // the build runs from.
        if (!o.header.empty()) write_file(o.header, textart::font_header(font, stem(input) + ".font"));
        if (!o.source.empty()) write_file(o.source, textart::font_source(font));
        return 0;
    }
    // The art is read and checked in full before an output is opened, so a faulty file leaves no
    // half-made header or source behind.
    textart::Art art = load_art(input);
    // The outputs from here on do not exclude each other; one run can write the dump, the preview
    // and the C++ table.
    if (!o.to_dump.empty()) write_file(o.to_dump, std::string(art.cells.begin(), art.cells.end()));
    if (!o.png.empty()) {
        std::vector<uint8_t> cells = art.cells;
        int columns = art.columns, rows = art.rows;
        if (!o.draw.empty()) {
            cells = draw_on_screen(art, o.draw, o.screen_rows);
            columns = 80;
            rows = o.screen_rows;
        }
        // Taller pictures get the 8-row glyphs: 50 rows of 8 are as high as 25 rows of 16. With
        // --draw it is the screen's row count that decides, not the art's.
        int height = rows > 25 ? 8 : 16;
        std::vector<uint8_t> glyphs = preview_glyphs(o, height);
        textart::Picture p = textart::render_cells(cells, columns, rows, glyphs.data(), height);
        // Factors 2 to 8 enlarge the picture; with any other number it is written at its plain
        // size.
        if (o.scale > 1 && o.scale <= 8) p = textart::scale_up(p, o.scale);
        if (!textart::write_png(o.png, p)) throw textart::Error(o.png + ": cannot write");
    }
    if (!o.header.empty()) write_file(o.header, textart::art_header(art, stem(input) + ".art"));
    if (!o.source.empty()) write_file(o.source, textart::art_source(art));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const textart::Error& e) {
        std::cerr << e.what() << "\n";  // file:line:column first, as compilers put it
        // Both handlers return 1, which is what makes a build step stop on faulty art.
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "textart: " << e.what() << "\n";
        return 1;
    }
}
