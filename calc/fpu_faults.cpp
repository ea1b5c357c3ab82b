#include "calc/fpu_faults.h"

#include <cfenv>
#include <cstdio>

#include "calc/x87.h"
#include "machine/pc.h"

namespace calc {

void clear_fpu_faults() {
    std::feclearexcept(FE_ALL_EXCEPT);
    x87_clear();  // the denormal flag is not among FE_ALL_EXCEPT
}

const char* fpu_fault_kind() {
    // One instruction raises at most one of these in practice; when it
    // raises more, the x87's priority decides: invalid and zero divide
    // before a denormal operand, that before overflow.
    uint16_t status = x87_status();
    if (std::fetestexcept(FE_INVALID) || (status & x87_invalid)) return "Domain";
    if (std::fetestexcept(FE_DIVBYZERO) || (status & x87_zero_divide)) return "Divide by 0";
    if (status & x87_denormal) return "Denormal";
    if (std::fetestexcept(FE_OVERFLOW) || (status & x87_overflow)) return "Overflow";
    return nullptr;
}

void stop_on_fpu_fault() {
    const char* kind = fpu_fault_kind();
    if (!kind) return;
    char line[64];
    std::snprintf(line, sizeof line, "Floating point error: %s.\n", kind);
    pc::std_err(line);
    pc::std_err("Abnormal program termination\n");
    pc::dos_exit(3);
}

}  // namespace calc
