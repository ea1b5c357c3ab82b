// The PC keyboard in the window: host key events become set-1 scan codes
// in the keyboard controller's queue, with the code page 437 character the
// host's layout typed riding on the make code.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "machine/state.h"

namespace pc::host {

// A host key's set-1 make code; `extended` keys are sent with an E0h
// prefix. make == 0: the PC keyboard has no such key.
struct KeyCode {
    uint8_t make;
    bool extended;
};
KeyCode key_code(SDL_Scancode sc);

// The code page 437 byte of a typed text's one character when it is one of
// the code page's upper half (å ä ö, é ü ...); 0 for anything else, which
// the BIOS takes from its own US table by scan code.
uint8_t cp437_of_text(const char* utf8);

struct Keyboard {
    SharedState* state;
    // A key's make code waits here for the text it typed, which SDL
    // reports right after the key itself.
    bool make_waiting;
    KeyCode waiting;
    // Keys whose release the program must not see (host keys, Pause).
    SDL_Scancode swallowed[8];
    int swallowed_count;
};

Keyboard keyboard_for(SharedState& state);
// Key presses, releases and typed text; any other event sends a make code
// that is still waiting for its text.
void key_event(Keyboard& k, const SDL_Event& e);
// Sends a make code still waiting for its text: after each batch of events.
void key_flush(Keyboard& k);
// The program will not see this key's release.
void key_swallow(Keyboard& k, SDL_Scancode sc);

}  // namespace pc::host
