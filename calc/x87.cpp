#include "calc/x87.h"

namespace calc {

long double x87_load(const float& value) {
    long double x;
    asm volatile("flds %1" : "=t"(x) : "m"(value) : "memory");
    return x;
}

// The four arithmetic instructions differ in their mnemonic only: the value
// on the stack with a single-precision operand in memory, the result on the
// stack.
#define X87_ARITHMETIC(name, mnemonic)                                      \
    long double name(long double x, const float& value) {                   \
        asm volatile(mnemonic " %1" : "+t"(x) : "m"(value) : "memory");     \
        return x;                                                           \
    }

X87_ARITHMETIC(x87_add, "fadds")
X87_ARITHMETIC(x87_subtract, "fsubs")
X87_ARITHMETIC(x87_multiply, "fmuls")
X87_ARITHMETIC(x87_divide, "fdivs")

#undef X87_ARITHMETIC

float x87_store_single(long double x) {
    float value;
    asm volatile("fsts %0" : "=m"(value) : "t"(x) : "memory");
    return value;
}

double x87_store_double(long double x) {
    double value;
    asm volatile("fstl %0" : "=m"(value) : "t"(x) : "memory");
    return value;
}

uint16_t x87_status() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

void x87_clear() {
    asm volatile("fnclex" : : : "memory");
}

}  // namespace calc
