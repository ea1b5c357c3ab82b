// TXTSCR1.EXE to TXTSCR6.EXE under pcrun, headless in machine time: the text
// dump each leaves matches its placement, and Ctrl+Break ends with 255.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "txtscreen/tests/placement.h"

using namespace txtscreen_test;

namespace {

struct Ended {
    int code = -1;
    std::vector<uint8_t> dump;
};

Ended run_build(int n, const std::string& keys) {
    const pc::testing::TempDir dir("txtscreen_e2e");
    Ended e;
    e.code = pc::testing::run_pcrun("--headless --virtual-time --timeout 60 --keys " + dir.write("keys", keys) +
                                    " --dump-text " + dir.file("dump") + " " + MAGAZINE_DIR + "/TXTSCR" +
                                    std::to_string(n) + ".EXE")
                 .code;
    // Read into memory here, while dir is still in scope.
    e.dump = pc::testing::read_bytes(dir.file("dump"));
    return e;
}

TEST(TxtscreenUnderPcrun, EachBuildsTextDumpMatchesItsPlacement) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("build " + std::to_string(n));
        const Ended e = run_build(n, "{Space}");
        EXPECT_EQ(e.code, 0);
        // 80 x 25 cells of two bytes. It has to be an ASSERT, because the loops below index the
        // dump up to its last byte.
        ASSERT_EQ(e.dump.size(), 4000u);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                // Screen places count from 1: column 3 of row 2 is at (80 + 2) * 2 = 164.
                const size_t at = size_t((row - 1) * 80 + column - 1) * 2;
                const Cell cell{e.dump[at], e.dump[at + 1]};
                ASSERT_EQ(cell, expected_cell(pictures[n], txtscreen::builds[n], column, row))
                    << "column " << column << ", row " << row;
            }
    }
}

TEST(TxtscreenUnderPcrun, CtrlBreakEndsWith255) {
    // One build of each kind: 2 leaves the cursor on row 25, where the "^C" line end scrolls the
    // screen, and 6 leaves it on row 1.
    for (int n : {2, 6}) EXPECT_EQ(run_build(n, "{CtrlBreak}").code, 255) << n;
}

}  // namespace
