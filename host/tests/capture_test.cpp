// Where screenshots go and what they are called.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "host/capture.h"

namespace pc::host {
namespace {

// An absolute first path wins. When it is null, empty or relative, an absolute home takes over
// with .local/share below it, and when neither is usable the answer is an empty string instead of
// a relative path.
TEST(Capture, FolderFollowsTheDataHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/reader", "/data/glomba/captures"},
        {nullptr, "/home/reader", "/home/reader/.local/share/glomba/captures"},
        {"", "/home/reader", "/home/reader/.local/share/glomba/captures"},
        {"relative/data", "/home/reader", "/home/reader/.local/share/glomba/captures"},  // ignored
        {nullptr, nullptr, ""},
        {nullptr, "not/absolute", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(capture_dir(c.xdg, c.home), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// The name is built from what follows the last slash, backslash or drive colon, in lower case.
// Each byte that does not fit becomes one underscore, so the two bytes of a UTF-8 letter give two.
// A count of 1 adds nothing, while 2 appends -2.
TEST(Capture, NameIsTheProgramAndTheTime) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // Months count from 0 in std::tm, so 11 comes out as 12 in the name.
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 18;
    when.tm_min = 30;
    when.tm_sec = 5;
    const struct {
        const char* program;
        int n;
        const char* expected;
    } cases[] = {
        {"calshell", 1, "calshell-20261224-183005.png"},
        {"/home/reader/glomba/calshell", 1, "calshell-20261224-183005.png"},
        {"C:\\GLOMBA.041", 2, "glomba.041-20261224-183005-2.png"},
        {"Z:PELTALK", 1, "peltalk-20261224-183005.png"},
        {"A B*?\xC3\xA5", 1, "a_b____-20261224-183005.png"},
        {"", 1, "pcrun-20261224-183005.png"},
        {"..", 1, "pcrun..-20261224-183005.png"},  // never a hidden file
        {nullptr, 1, "pcrun-20261224-183005.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(capture_name(c.program, when, c.n), c.expected) << c.program;
}

TEST(Capture, RunningProgramIsReadWithinItsSlot) {
    std::unique_ptr<SharedState> state(new SharedState{});
    std::snprintf(state->process[0].name, sizeof state->process[0].name, "calshell");
    std::snprintf(state->process[1].name, sizeof state->process[1].name, "GLOMBA.DAT");
    state->depth = 1;
    EXPECT_EQ(running_program(*state), "GLOMBA.DAT");
    // A depth below zero, or from max_depth up, must not index the process table; the name then
    // comes from slot 0.
    for (int32_t bad : {-1, max_depth, 1 << 30}) {
        state->depth = bad;
        EXPECT_EQ(running_program(*state), "calshell") << bad;
    }
    state->depth = 2;
    // With every byte filled, only the slot's size can end the read, so the length must equal it
    // exactly.
    for (char& c : state->process[2].name) c = 'x';  // no terminating zero
    EXPECT_EQ(running_program(*state).size(), sizeof state->process[2].name);
}

}  // namespace
}  // namespace pc::host
