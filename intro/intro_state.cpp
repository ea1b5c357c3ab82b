/*
 * Defines the shared run state and resets it by assigning defaults.
 */
#include "intro/intro_state.h"

namespace intro {

IntroState intro_state;

void reset_intro_state() { intro_state = IntroState{}; }

}  // namespace intro
