// pcrun for tests of runs that might not end: itself held to 120 s of wall
// clock, so that a run pcrun does not end shows as one killed from outside
// (exit code 137). The hold only stops a hung run; it is not a measure of
// speed, and a sanitizer build on a busy two-core machine takes tens of
// seconds for runs that take one here.
#pragma once

#include <string>

#include "machine/test_support.h"

namespace pc::testing {

// The shell command that runs the built pcrun with `arguments`, held.
inline std::string held_pcrun_command(const std::string& arguments) {
    return std::string("timeout -s KILL 120 ") + BUILD_DIR + "/pcrun " + arguments;
}

inline PcrunResult run_held_pcrun(const std::string& arguments, const std::string& directory = "") {
    return run_command(held_pcrun_command(arguments), directory);
}

}  // namespace pc::testing
