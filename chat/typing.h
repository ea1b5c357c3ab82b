// The dog's typing: letter by letter, with a wait per letter and now and
// then a wrong key that it erases and corrects.
#pragma once

#include <cstdint>

namespace chat {

constexpr uint16_t start_typing_delay = 150;  // milliseconds

// Types the text at the cursor in the attribute in force.
void type_phrase(const char* text);

}  // namespace chat
