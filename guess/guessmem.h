// The guessing game: title, help question, games.
#pragma once

namespace guess {

extern const char* const title;

// Background black, clear screen, hidden cursor, the flying title and the
// help question (with the help picture on Y or y).
void show_title_and_help();

int run_guessmem();  // the whole program; exit status 0

}  // namespace guess
