#include "calc/x87.h"

namespace calc {

long double x87_load(const float& value) {
    long double x;
    asm volatile("flds %1" : "=t"(x) : "m"(value) : "memory");
    return x;
}

long double x87_add(long double x, const float& value) {
    asm volatile("fadds %1" : "+t"(x) : "m"(value) : "memory");
    return x;
}

long double x87_subtract(long double x, const float& value) {
    asm volatile("fsubs %1" : "+t"(x) : "m"(value) : "memory");
    return x;
}

long double x87_multiply(long double x, const float& value) {
    asm volatile("fmuls %1" : "+t"(x) : "m"(value) : "memory");
    return x;
}

long double x87_divide(long double x, const float& value) {
    asm volatile("fdivs %1" : "+t"(x) : "m"(value) : "memory");
    return x;
}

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
