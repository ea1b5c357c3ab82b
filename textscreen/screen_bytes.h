// The size of the text screen now shown, so that copies into and out of it
// stay inside it.
#pragma once

#include <cstddef>

namespace ts {

// 160 bytes per row times the rows of the current text mode (25 or 50).
size_t screen_bytes();

}  // namespace ts
