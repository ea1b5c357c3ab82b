// Single x87 instructions, one per call, so that the exception flags an
// instruction raises can be read right after it. The operands in memory are
// single-precision, as the calculator keeps its numbers; the values on the
// stack are extended precision.
#pragma once

#include <cstdint>

namespace calc {

long double x87_load(const float& value);                        // fld dword
long double x87_add(long double x, const float& value);          // fadd dword
long double x87_subtract(long double x, const float& value);     // fsub dword
long double x87_multiply(long double x, const float& value);     // fmul dword
long double x87_divide(long double x, const float& value);       // fdiv dword
float x87_store_single(long double x);                           // fst dword
double x87_store_double(long double x);                          // fst qword

// Status word bits of the exceptions.
constexpr uint16_t x87_invalid = 0x01;
constexpr uint16_t x87_denormal = 0x02;
constexpr uint16_t x87_zero_divide = 0x04;
constexpr uint16_t x87_overflow = 0x08;

uint16_t x87_status();  // fnstsw
void x87_clear();       // fnclex

}  // namespace calc
