// pcrun for tests of runs that might not end: itself held to 30 s, so that
// a run pcrun does not end shows as one killed from outside (exit code 137).
#pragma once

#include <string>

#include "machine/test_support.h"

namespace pc::testing {

inline PcrunResult run_held_pcrun(const std::string& arguments, const std::string& directory = "") {
    return run_command(std::string("timeout -s KILL 30 ") + BUILD_DIR + "/pcrun " + arguments, directory);
}

}  // namespace pc::testing
