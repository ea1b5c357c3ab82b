// PeltonChat: the start screen, then for ever the user's line and the
// dog's typed answer. Ctrl+Break is the only way out: the console notes it
// and acts at the next key read or right after the next text written
// ("^C", exit code 255).
#pragma once

namespace chat {

// 37 characters: the program's name and its copyright notice.
extern const char title_text[];
extern const char help_line_1[];
extern const char help_line_2[];

// Where the logo goes: 0-based column, 1-based row.
constexpr int logo_x = 18;
constexpr int logo_y = 3;
// An answer that would begin below this row clears the screen first.
constexpr int last_answer_row = 23;

// Keeps a text mode, replaces a graphics mode by 80 x 25 colour text, and
// takes the attribute under the cursor (blink cleared) as the one in force.
void take_screen();
void start_screen();
// Reads a line with echo and throws it away; leaves an empty row under it.
void read_user_line();
void dog_answer();
[[noreturn]] void run_chat();

}  // namespace chat
