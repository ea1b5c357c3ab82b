// The joke question that earns the "k00L" screen font, and putting the
// text screen back with the chosen font.
#pragma once

#include <cstdint>

namespace shell {

constexpr int question_count = 11;
extern const char* const questions[question_count + 1];  // numbered from 1

void font_quiz();
// 80 x 25 colour text mode with the chosen font: the font program
// GLOMBA.003 for the k00L font, BIOS mode 3 for the built-in one.
void set_font();

}  // namespace shell
