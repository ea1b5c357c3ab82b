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

}  // namespace pc
