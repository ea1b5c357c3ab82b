// The joke calculator: jingle, title, one calculation with a wrong result.
#pragma once

namespace calc {

// The whole program; returns its exit status (0, or 1 when the input held
// no calculation). A floating-point fault ends it with status 3.
int run_pentcalc();

}  // namespace calc
