/*
 * Runs the game from start to finish: the state is reset first, then come the title, the optional
 * help and the games.
 */
#include "guess/guessmem.h"

#include <cstring>

#include "guess/effects.h"
#include "guess/guess_state.h"
#include "guess/help_picture.h"
#include "guess/play.h"
#include "machine/pc.h"

namespace guess {

const char* const title =
    "Welcome to Brummels c00l InTeractive \"guess the gL0MbA!-member\" game!";

void show_title_and_help() {
    pc::con_text_background(0);
    pc::con_clrscr();
    hide_cursor();
    // 69 letters give x = 40 - 34 = 6, so the title rests at columns 7 to 75.
    fly_in_text(title, 40 - int(std::strlen(title)) / 2, 10, true);
    pc::con_gotoxy(27, 12);
    pc::con_text_color(15);
    pc::con_write("Do you want help (Y/N) ?");
    char key = pc::con_readkey();
    if (key == 'Y' || key == 'y') {
        pc::con_text_background(0);
        pc::con_clrscr();
        show_help_screen();
    }
}

int run_guessmem() {
    reset_guess_state();
    show_title_and_help();
    play_games();
    return 0;
}

}  // namespace guess
