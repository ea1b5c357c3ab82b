/*
 * Holds the one record that selfpic's run-time state lives in.
 */
#include "selfpic/selfpic_state.h"

namespace selfpic {

SelfpicState selfpic_state;

void reset_selfpic_state() { selfpic_state = SelfpicState{}; }

}  // namespace selfpic
