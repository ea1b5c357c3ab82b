// A stand-in for the program loader, for tests that record what a program
// starts instead of starting it.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pc {

using LoaderHook = std::function<uint16_t(const std::string& name, const std::string& tail)>;
extern LoaderHook loader_hook;

// 0 when the host file `path` is a program the loader can start, else the
// DOS error code it gives: 2 no such file, 5 no file or not executable, 11
// no program of the machine's. magcheck asks it of a folder's programs.
uint16_t check_program(const std::string& path);

}  // namespace pc
