/*
 * Hands control to the calculator and returns its exit status.
 */
#include "calc/pentcalc.h"

int dos_main() { return calc::run_pentcalc(); }
