/*
 * Computes a calculation with a deliberate second step that spoils the answer, then prints it in
 * the operator's own wording. The format is looked up first, so an unknown operator gets its
 * message before any arithmetic runs. Faults are checked after each x87 step, including the final
 * narrowing to double.
 */
#include "calc/wrong_result.h"

#include <cstdio>

#include "calc/fpu_faults.h"
#include "calc/x87.h"
#include "machine/pc.h"

namespace calc {

namespace {

const float two = 2.0f;
const float three = 3.0f;

// The operations in the order written, each checked as the x87 does it.
long double wrong_value(const Calculation& c) {
    // Flags left by earlier floating-point work would otherwise be taken for a fault of this
    // calculation.
    clear_fpu_faults();
    long double x = x87_load(c.a);
    stop_on_fpu_fault();
    switch (c.op) {
    // 1+1 gives 2, then 2 is taken off, so the answer is 0.00.
    case '+': x = x87_add(x, c.b); stop_on_fpu_fault(); x = x87_subtract(x, two); break;
    case '-': x = x87_subtract(x, c.b); stop_on_fpu_fault(); x = x87_add(x, two); break;
    case '*': x = x87_multiply(x, c.b); stop_on_fpu_fault(); x = x87_divide(x, two); break;
    case '/': x = x87_divide(x, c.b); stop_on_fpu_fault(); x = x87_multiply(x, three); break;
    }
    // Covers the second step of whichever case ran.
    stop_on_fpu_fault();
    return x;
}

const char* format_for(char op) {
    switch (op) {
    case '+': return "\ntHaT iZ-> % 8.2f\n";
    case '-': return "\nTh\x92T iZ-> %8.2f\n";
    case '*': return "\ntH\x92T iZ-> %8.2f\n";
    case '/': return "\naaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ--> %8.2f\n";
    }
    return nullptr;
}

}  // namespace

const char* const no_calculation_message =
    "\nbeep, dAt aIn'T nO cAlCuLaShUn! gImMe a NuMbAh, a cHaR aNd a NuMbAh, "
    "LiKe 1+1!!\n";

void print_wrong_result(const Calculation& calculation) {
    const char* format = format_for(calculation.op);
    if (!format) {
        pc::std_out("beep, wRoNG cHaR PuNkAZZhmUtThErfUkkEr!!");
        return;
    }
    long double value = wrong_value(calculation);
    double passed = x87_store_double(value);
    // The store is an x87 instruction as well and can raise flags of its own.
    stop_on_fpu_fault();
    // Two singles give at most about 1e77: the line always fits.
    char line[160];
    std::snprintf(line, sizeof line, format, passed);
    pc::std_out(line);
}

}  // namespace calc
