/*
 * Holds the game's one shared record, reset by assigning a fresh one.
 */
#include "guess/guess_state.h"

namespace guess {

GuessState guess_state;

void reset_guess_state() { guess_state = GuessState{}; }

}  // namespace guess
