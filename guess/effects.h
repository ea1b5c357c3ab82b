// The game's own screen module: cursor shapes and the flying title.
#pragma once

namespace guess {

void hide_cursor();     // scan lines 26h..07h: no cursor
void restore_cursor();  // scan lines 5 to 6

// Lets the letters of `text` fly in from the right edge, one after the
// other, to rest at columns x + 1 to x + length of row y (x = 0 centres
// the text). With random_colours each letter gets a colour 1 to 14, else
// all are white. A key pressed meanwhile ends the program at once, with a
// cleared screen and the key left in the keyboard buffer.
void fly_in_text(const char* text, int x, int y, bool random_colours);

}  // namespace guess
