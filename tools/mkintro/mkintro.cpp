// mkintro: makes an intro, one file that the shell starts as glomba.041 (or
// that runs by hand): the scrintro program, the intro's data block from an
// editable folder, and the trailer by which the machine finds the block.
//
//   mkintro [--program SCRINTRO] [--quiet] DIR OUTPUT
//   mkintro --extract PROGRAM DIR      (the folder back from an intro)
//
// Every problem of the folder is reported as FILE:LINE: message, and then
// nothing is written. tools/mkintro/README.md describes the folder.
#include <cstdio>
#include <string>
#include <vector>

#include "intro/intro_block.h"
#include "tools/carried/carried_file.h"
#include "tools/mkintro/intro_folder.h"

namespace {

const char* usage =
    "usage: mkintro [--program SCRINTRO] [--quiet] DIR OUTPUT\n"
    "       mkintro --extract PROGRAM DIR\n";

int fail(const std::string& what) {
    std::fprintf(stderr, "mkintro: %s\n", what.c_str());
    return 1;
}

int extract(const std::string& program, const std::string& dir) {
    std::vector<uint8_t> file;
    if (!carried::read_file(program, file)) return fail("cannot read " + program);
    carried::Parts parts;
    if (!carried::split(file, parts)) return fail(program + " carries no intro");
    std::string error;
    if (!mkintro::extract_folder(file.data() + parts.program_size, uint32_t(parts.block_size), dir, error))
        return fail(program + ": " + error);
    return 0;
}

int make(const std::string& program_option, bool quiet, const std::string& dir, const std::string& output) {
    mkintro::Problems problems;
    std::vector<uint8_t> block;
    if (!mkintro::make_block(dir, block, problems)) {
        for (const std::string& p : problems.list) std::fprintf(stderr, "%s\n", p.c_str());
        return fail("nothing written: " + std::to_string(problems.list.size()) + " problem" +
                    (problems.list.size() == 1 ? "" : "s") + " in " + dir);
    }
    const std::string program = program_option.empty() ? carried::own_dir() + "/scrintro" : program_option;
    std::vector<uint8_t> code;
    if (!carried::read_file(program, code) || code.empty())
        return fail("cannot read the scrintro program " + program + " (give it with --program)");
    carried::Parts parts;
    if (carried::split(code, parts))
        return fail(program + " carries data already; give the bare scrintro program with --program");
    std::string error;
    if (!carried::write_file(output, carried::attach(code, block), true, error)) return fail(error);
    if (!quiet) std::printf("%s: the intro of %s\n", output.c_str(), dir.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::string program;
    bool quiet = false, extracting = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc) {
            program = argv[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--extract") {
            extracting = true;
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "mkintro: unknown option %s\n%s", a.c_str(), usage);
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2 || (extracting && !program.empty())) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    return extracting ? extract(files[0], files[1]) : make(program, quiet, files[0], files[1]);
}
