// The calculator's answers: each operator gets its own fixed mistake.
#pragma once

#include "calc/calculation_input.h"

namespace calc {

// Writes the wrong result of the calculation (or the wrong-operator
// message) to standard output. A fatal floating-point fault on the way ends
// the program instead.
void print_wrong_result(const Calculation& calculation);

// Said when the input holds no calculation.
extern const char* const no_calculation_message;

}  // namespace calc
