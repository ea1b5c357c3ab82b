// The help picture: 22 rows of text-screen cells, made once from its rows,
// borders and colour runs, and shown over the top of the screen.
#pragma once

#include <cstdint>

namespace guess {

constexpr int help_rows = 22;
constexpr int help_row_bytes = 160;

void build_help_picture();
// Copies the help picture to rows 1 to 22 of the colour text screen and
// waits for a key.
void show_help_screen();

}  // namespace guess
