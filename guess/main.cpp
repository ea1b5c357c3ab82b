#include "guess/guessmem.h"

// Hands control to the game and passes its result back.
int dos_main() { return guess::run_guessmem(); }
