/*
 * Asks one randomly chosen question and turns the answer into cool_font, which set_font then reads
 * to pick the screen font. Y sets the flag and N clears it; another key leaves the earlier choice
 * standing. set_font is also called on its own, to put the text screen back after a picture or a
 * child program.
 */
#include "shell/font_quiz.h"

#include "machine/pc.h"
#include "shell/random.h"
#include "shell/shell_state.h"

namespace shell {

const char* const questions[question_count + 1] = {
    "",
    "Do you trade more than 50 mb/week (Y/N)? ",
    "Do you consider yourself elite (Y/N)? ",
    "Have you ever dreamed about being Grumlis (Y/N)? ",
    "On Christmas Day, did you sit in front of the computer more than 3 hours (Y/N)? ",
    "Have you ever dreamed about being Pelton (Y/N)? ",
    "Have you ever sleeped in front of your computer (Y/N)? ",
    "Do you consider gL0MbA! elite (Y/N)? ",
    "Do you usually masturbate in front of your computer (Y/N)? ",
    "Have you ever dreamed of making love with Pelton (Y/N)? ",
    "Have you ever dreamed of killing Olle Knorr (Y/N)? ",
    "\x8Er det zorroGrabben (Y/N)? ",
};

void font_quiz() {
    reseed_random();
    pc::con_write(questions[random_number(question_count)]);
    char answer = pc::con_readkey();
    if (answer >= 'a' && answer <= 'z') answer = char(answer - 'a' + 'A');
    if (answer == 'Y') {
        shell_state.cool_font = 1;
        pc::con_writeln();
        pc::con_writeln("You deserve the k00L font!");
    } else if (answer == 'N') {
        shell_state.cool_font = 0;
        pc::con_writeln();
        pc::con_writeln("Lamer Detected!");
    }
    // With the flag at 0 the call is skipped, since setting mode 3 here would wipe the reply off
    // the screen.
    if (shell_state.cool_font == 1) set_font();
}

void set_font() {
    // The font program's start is not looked at, nor kept as a child's error.
    if (shell_state.cool_font == 1) pc::dos_exec("GLOMBA.003", "");
    else pc::video_set_mode(3);
}

}  // namespace shell
