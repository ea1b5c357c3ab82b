/*
 * Defines the shared player_state and resets it by assigning a fresh record.
 */
#include "fliplay/player_state.h"

namespace fli {

PlayerState player_state;

void reset_player_state() { player_state = PlayerState{}; }

}  // namespace fli
