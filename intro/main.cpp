// scrintro: the scroller intro. The shell starts it as glomba.041.
#include "intro/intro_flow.h"

int dos_main() { return intro::run_intro(); }
