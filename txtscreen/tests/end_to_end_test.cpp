// TXTSCR1.EXE to TXTSCR6.EXE under pcrun, headless in machine time: the text
// dump each leaves matches its placement, and Ctrl+Break ends with 255.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "txtscreen/tests/placement.h"

using namespace txtscreen_test;

namespace {

struct Ended {
    int code = -1;
    std::vector<uint8_t> dump;
};

Ended run_build(int n, const std::string& keys) {
    const std::string dir = std::string(BUILD_DIR) + "/txtscreen_e2e";
    std::system(("mkdir -p " + dir).c_str());
    const std::string key_file = dir + "/keys" + std::to_string(n), dump_file = dir + "/dump" + std::to_string(n);
    std::ofstream(key_file) << keys;
    std::remove(dump_file.c_str());
    const std::string command = std::string(BUILD_DIR) + "/pcrun --headless --virtual-time --timeout 60 --keys " +
                                key_file + " --dump-text " + dump_file + " " + MAGAZINE_DIR + "/TXTSCR" +
                                std::to_string(n) + ".EXE > /dev/null";
    Ended e;
    const int status = std::system(command.c_str());
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dump_file, std::ios::binary);
    e.dump.assign(std::istreambuf_iterator<char>(in), {});
    return e;
}

TEST(TxtscreenUnderPcrun, EachBuildsTextDumpMatchesItsPlacement) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("build " + std::to_string(n));
        const Ended e = run_build(n, "{Space}");
        EXPECT_EQ(e.code, 0);
        ASSERT_EQ(e.dump.size(), 4000u);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                const size_t at = size_t((row - 1) * 80 + column - 1) * 2;
                const Cell cell{e.dump[at], e.dump[at + 1]};
                ASSERT_EQ(cell, expected_cell(pictures[n], txtscreen::builds[n], column, row))
                    << "column " << column << ", row " << row;
            }
    }
}

TEST(TxtscreenUnderPcrun, CtrlBreakEndsWith255) {
    for (int n : {2, 6}) EXPECT_EQ(run_build(n, "{CtrlBreak}").code, 255) << n;
}

}  // namespace
