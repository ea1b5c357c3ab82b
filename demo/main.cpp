/*
 * Runs the demo loop and passes on its exit code.
 */
#include "demo/demo.h"

int dos_main() { return run_demo(); }
