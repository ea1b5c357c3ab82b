// Every run ends: the limits pcrun keeps by itself, against programs that
// would run on for ever.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "host/run_limits.h"
#include "host/tests/held_pcrun.h"

namespace {

using pc::host::Limit;
using pc::host::RunLimits;
using pc::testing::TempDir;
using pc::testing::run_held_pcrun;

constexpr uint64_t s = 1'000'000'000;

TEST(RunLimits, DefaultWallLimit) {
    struct Case {
        bool virtual_time;
        uint64_t machine_ns, wall_ns;
    } cases[] = {
        {true, 60 * s, 120 * s},  // twice
        {true, 5 * s, 15 * s},    // plus ten seconds
        {true, 10 * s, 20 * s},   // both the same
        {true, 0, 0},             // no machine limit, no wall limit
        {false, 60 * s, 0},       // real time: the machine limit is the wall limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine_ns);
        EXPECT_EQ(pc::host::default_wall_limit(c.virtual_time, c.machine_ns), c.wall_ns);
    }
}

TEST(RunLimits, WhichLimitIsReached) {
    const RunLimits virtual_run{true, 60 * s, 120 * s}, real_run{false, 60 * s, 0};
    EXPECT_EQ(pc::host::limit_reached(virtual_run, 59 * s, 119 * s), Limit::none);
    EXPECT_EQ(pc::host::limit_reached(virtual_run, 60 * s, 1 * s), Limit::machine);
    EXPECT_EQ(pc::host::limit_reached(virtual_run, 1 * s, 120 * s), Limit::wall);
    EXPECT_EQ(pc::host::limit_reached(real_run, 0, 59 * s), Limit::none);
    EXPECT_EQ(pc::host::limit_reached(real_run, 0, 60 * s), Limit::machine);  // the host clock counts
    EXPECT_EQ(pc::host::limit_reached(RunLimits{true, 0, 0}, UINT64_MAX, UINT64_MAX), Limit::none);
    // Under virtual time the machine clock is looked at a few times a second;
    // in real time the run is looked at only at its limits.
    EXPECT_LE(pc::host::next_look_ns(virtual_run, 10 * s), 11 * s);
    EXPECT_EQ(pc::host::next_look_ns(real_run, 10 * s), 60 * s);
    EXPECT_EQ(pc::host::next_look_ns(RunLimits{true, 0, 0}, 10 * s), UINT64_MAX);
}

// A runaway program under each limit: the run ends with 124 and says which
// limit ended it.
TEST(PcrunLimits, RunawayProgramsEndWith124) {
    struct Case {
        const char* options;
        const char* how;
        const char* message;
    } cases[] = {
        {"--timeout 0.2", "spin", "0.2 s of machine time (--timeout)"},
        {"--timeout 0.2", "calls", "0.2 s of machine time (--timeout)"},
        {"--virtual-time --timeout 60 --wall-timeout 0.2", "spin", "0.2 s of wall-clock time (--wall-timeout)"},
        {"--virtual-time --timeout 60 --wall-timeout 0.2", "calls", "0.2 s of wall-clock time (--wall-timeout)"},
        {"--virtual-time --wall-timeout 0.2", "spin", "(--wall-timeout)"},
        {"--wall-timeout 0.2", "calls", "(--wall-timeout)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.how);
        const auto run = run_held_pcrun(std::string("--headless ") + c.options + " " + RUNAWAY_PROGRAM + " " + c.how);
        EXPECT_EQ(run.code, 124);
        EXPECT_EQ(run.output.rfind("pcrun: stopped after ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(std::string(c.message) + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}

TEST(PcrunLimits, ASelfStartingBatchFileEnds) {
    TempDir d("pclimits");
    d.write("LOOP.BAT", "@LOOP.BAT\r\n");
    // AGAIN.BAT starts a command processor of its own that runs it again, so the
    // processes nest ever deeper; the folder holds COMMAND.COM so the name is found.
    d.write("AGAIN.BAT", "@COMMAND /C AGAIN.BAT\r\n@AGAIN.BAT\r\n");
    std::filesystem::copy_file(std::string(MAGAZINE_DIR) + "/COMMAND.COM", d.file("COMMAND.COM"));
    for (const char* batch : {"LOOP.BAT", "AGAIN.BAT"}) {
        SCOPED_TRACE(batch);
        const auto run = run_held_pcrun(std::string("--headless --virtual-time --timeout 60 --wall-timeout 0.2 ") +
                                       MAGAZINE_DIR + "/COMMAND.COM /C " + batch,
                                   d.path());
        EXPECT_EQ(run.code, 124);
        EXPECT_NE(run.output.find("(--wall-timeout)"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Bad command or file name"), std::string::npos) << run.output;
    }
}

TEST(PcrunLimits, NoProcessOfTheRunOutlivesIt) {
    TempDir d("pclimits");
    const std::string pid_file = d.file("escaped.pid");
    const auto run =
        run_held_pcrun(std::string("--headless --virtual-time --timeout 0.2 ") + RUNAWAY_PROGRAM + " escape " + pid_file);
    EXPECT_EQ(run.code, 124);
    const int pid = std::stoi("0" + d.read("escaped.pid"));
    ASSERT_GT(pid, 0);
    const bool alive = kill(pid, 0) == 0;
    if (alive) kill(pid, SIGKILL);
    EXPECT_FALSE(alive) << "the process that left the run's group is still there";
}

// A program may end with 124 itself; a program that asks for a stop with
// code 124 in the shared state and ends with 0 ends the run with 0.
TEST(PcrunLimits, TheProgramsOwnCodeStands) {
    EXPECT_EQ(run_held_pcrun(std::string("--headless --virtual-time --timeout 60 ") + CHILD_PROGRAM + " 124").code, 124);
    EXPECT_EQ(run_held_pcrun(std::string("--headless --virtual-time ") + CHILD_PROGRAM + " 124").output, "");
}

}  // namespace
