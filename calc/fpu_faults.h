// The floating-point faults that end the calculator: an invalid operation,
// a denormal operand, a division by zero and an overflow. Underflow and
// loss of precision go by unnoticed.
#pragma once

namespace calc {

void clear_fpu_faults();
// The kind of the fatal fault raised since the last clear ("Domain",
// "Denormal", "Divide by 0", "Overflow"), or nullptr.
const char* fpu_fault_kind();
// Ends the program with the floating-point error report and status 3 when
// a fatal fault was raised since the last clear.
void stop_on_fpu_fault();

}  // namespace calc
