// A stand-in for the program loader, for tests that record what a program
// starts instead of starting it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace pc {

using LoaderHook = std::function<uint16_t(const std::string& name, const std::string& tail)>;
extern LoaderHook loader_hook;

}  // namespace pc
