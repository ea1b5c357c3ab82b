// flimake: turns 320 x 200 indexed PNG pictures, or the pictures one of the
// built-in generators draws, into an FLI animation for the magazine's player.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/flimake/fli_writer.h"
#include "tools/flimake/generators.h"
#include "tools/flimake/png_frames.h"

namespace {

// Reads the options, gathers the pictures from one of two sources, and writes them out as a single
// FLI file. The pictures come either from a generator's make function or from PNG files read in
// the order given; both ways fill the same vector, which make_fli then encodes in memory before
// write_file stores it. Wrong arguments end with exit code 2 and failed reads or writes with 1.
void usage() {
    std::fprintf(stderr,
                 "usage: flimake [-s SPEED] -o OUT.FLI PICTURE.png...\n"
                 "       flimake -g GENERATOR [-s SPEED] -o OUT.FLI [-p PNG-FOLDER]\n"
                 "  -s SPEED  ticks of about 1/70 s from one frame to the next (default 5,\n"
                 "            or the generator's own)\n"
                 "  -p FOLDER also write the generated pictures there as frame000.png...\n"
                 "generators:\n");
    for (const auto& g : flimake::generators) std::fprintf(stderr, "  %-8s %s\n", g.name, g.what);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, generator, png_folder;
    // Negative means that no speed was given, so the default can wait until the source of the
    // pictures is known.
    int speed = -1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value, so that the loop does not take it for another option or a
        // picture; an option at the end of the line has no value and ends the program.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-o") out = value();
        else if (a == "-g") generator = value();
        else if (a == "-p") png_folder = value();
        else if (a == "-s") speed = std::atoi(value().c_str());
        else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else inputs.push_back(a);
    }
    // Exactly one source must be given: the two empty() results are equal when both a generator
    // and pictures are named, or neither.
    if (out.empty() || (generator.empty() == inputs.empty())) {
        usage();
        return 2;
    }
    std::vector<flimake::Picture> pictures;
    std::string error;
    if (!generator.empty()) {
        const flimake::Generator* g = flimake::find_generator(generator);
        if (!g) {
            std::fprintf(stderr, "flimake: no generator called %s\n", generator.c_str());
            return 2;
        }
        if (speed < 0) speed = g->speed;
        pictures = g->make();
        if (!png_folder.empty())
            for (size_t i = 0; i < pictures.size(); ++i) {
                char name[32];
                // Numbers are padded to three digits, so picture 7 becomes /frame007.png and the
                // names sort in playing order up to 999.
                std::snprintf(name, sizeof name, "/frame%03zu.png", i);
                if (!flimake::write_indexed_png(png_folder + name, pictures[i], error)) {
                    std::fprintf(stderr, "flimake: %s\n", error.c_str());
                    return 1;
                }
            }
    } else {
        // Sized beforehand so that each file is read straight into its own place.
        pictures.resize(inputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            if (!flimake::read_indexed_png(inputs[i], pictures[i], error)) {
                std::fprintf(stderr, "flimake: %s\n", error.c_str());
                return 1;
            }
    }
    // Still negative here for PNG input without -s; a generator has already put in its own speed.
    if (speed < 0) speed = 5;
    if (speed > 32767) {
        std::fprintf(stderr, "flimake: speed %d is more than 32767\n", speed);
        return 2;
    }
    std::vector<uint8_t> fli = flimake::make_fli(pictures, speed);
    if (!flimake::write_file(out, fli, error)) {
        std::fprintf(stderr, "flimake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
