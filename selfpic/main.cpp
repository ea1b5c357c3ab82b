// selfpic: a picture that shows itself (started by the shell as glomba.042).
#include "selfpic/flow.h"

int dos_main() { return selfpic::selfpic_main(); }
