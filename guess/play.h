// The games: shuffle, play until the letters spell the handle, praise, and
// offer another one.
#pragma once

namespace guess {

// Plays games while the player answers Y or y at the end of one. Esc
// during play ends the program.
void play_games();

}  // namespace guess
