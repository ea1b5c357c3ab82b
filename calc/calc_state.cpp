/*
 * Holds the calculator's shared state and resets it by assigning a default record.
 */
#include "calc/calc_state.h"

namespace calc {

CalcState calc_state;

void reset_calc_state() { calc_state = CalcState{}; }

}  // namespace calc
