// For test programs whose tests call into a program in-process: the
// program's state put back to its start values before every test, so each
// test starts from a fresh program, whatever ran before it and in any order.
// One line in one source file of the test program:
//
//     const bool fresh = pc::testing::reset_before_each_test(shell::reset_shell_state);
#pragma once

#include "machine/not_for_programs.h"

#include <gtest/gtest.h>

namespace pc::testing {

inline bool reset_before_each_test(void (*reset)()) {
    struct ResetListener : ::testing::EmptyTestEventListener {
        void (*reset)();
        explicit ResetListener(void (*r)()) : reset(r) {}
        void OnTestStart(const ::testing::TestInfo&) override { reset(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetListener(reset));
    return true;
}

}  // namespace pc::testing
