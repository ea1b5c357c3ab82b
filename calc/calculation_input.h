// Reading the calculation from standard input with the pattern "%f %c %f":
// a number, any blanks or line ends, one character that is not a blank,
// any blanks or line ends, a number. Each number is stored as a single the
// moment it is read, so an overflow on storing it ends the program before
// the rest is read.
#pragma once

namespace calc {

struct Calculation {
    float a;
    char op;
    float b;
};

// Reads from DOS standard input, a line at a time, until the three items
// are read. False when the input ends first or does not hold them; the
// calculation is then not to be used.
bool read_calculation(Calculation& calculation);

}  // namespace calc
