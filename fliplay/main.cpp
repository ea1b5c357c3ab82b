// GLOMBA.DAT: plays the FLI animations named on its command line.
#include "fliplay/player.h"

int dos_main() { return fli::player_main(pc::dos_command_tail()); }
