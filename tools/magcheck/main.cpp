// magcheck DIR: checks the magazine in DIR and prints every problem found as
// "GLOMBA.CFG:LINE: message". Exit code 0 when there is none, 1 when there
// are, 2 when DIR is no folder.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "magcheck.h"

namespace {

const char usage[] =
    "Usage: magcheck [--quiet] DIR\n"
    "Checks the magazine in DIR before release: the catalogue GLOMBA.CFG as the\n"
    "shell reads it, each entry's file of its kind, the files the shell needs, names\n"
    "a DOS user could not type and links that leave the folder. Prints every problem\n"
    "as GLOMBA.CFG:LINE: message (problems of the folder first, without a line).\n"
    "  --quiet   print nothing; the exit code alone tells\n"
    "Exit code: 0 when the magazine is sound, 1 when not, 2 on a bad command line.\n";

}  // namespace

// Takes the arguments in any order, runs the checks and turns the number of problems into the exit
// code.
int main(int argc, char** argv) {
    bool quiet = false;
    const char* dir = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Arguments are acted on from left to right, so --help wins only if no bad argument stands
        // before it. A second folder is refused like an unknown option, and a folder whose name
        // begins with a dash must be given as ./-name.
        if (std::strcmp(argv[i], "--quiet") == 0 || std::strcmp(argv[i], "-q") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else if (argv[i][0] == '-' || dir) {
            std::fprintf(stderr, "magcheck: unexpected argument %s\n%s", argv[i], usage);
            return 2;
        } else {
            dir = argv[i];
        }
    }
    if (!dir) {
        std::fputs(usage, stderr);
        return 2;
    }
    struct stat st;
    if (stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "magcheck: %s is no folder\n", dir);
        return 2;
    }
    // Has to come first, since the checks look names up in this folder. They only note what they
    // find; print_report counts it, also when quiet.
    magcheck::set_folder(dir);
    magcheck::check_catalogue();
    magcheck::check_fixed_files();
    // The count itself must not be the exit code: the system keeps only its low eight bits, and
    // 256 problems would look like none.
    return magcheck::print_report(quiet) == 0 ? 0 : 1;
}
