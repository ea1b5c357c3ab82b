// The problems found, kept until the end and printed in line order.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "magcheck.h"
#include "shell/catalogue.h"

namespace magcheck {

namespace {
struct Problem {
    int line;
    std::string text;
};
std::vector<Problem> problems;
}  // namespace

void note(int line, const std::string& text) { problems.push_back({line, text}); }

void clear_report() { problems.clear(); }

int print_report(bool quiet) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    // The shell's two reads may meet the same fault on the same line.
    problems.erase(std::unique(problems.begin(), problems.end(),
                               [](const Problem& a, const Problem& b) { return a.line == b.line && a.text == b.text; }),
                   problems.end());
    if (!quiet)
        for (const Problem& p : problems) {
            if (p.line > 0) std::printf("%s:%d: %s\n", shell::catalogue_name, p.line, p.text.c_str());
            else std::printf("%s\n", p.text.c_str());
        }
    std::fflush(stdout);
    return int(problems.size());
}

}  // namespace magcheck
