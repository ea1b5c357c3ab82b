/*
 * Runs one session in fixed order, from a fresh state through the screens and the input to the
 * wrong result.
 */
#include "calc/pentcalc.h"

#include "calc/calc_state.h"
#include "calc/calculation_input.h"
#include "calc/screens.h"
#include "calc/wrong_result.h"
#include "machine/pc.h"

namespace calc {

int run_pentcalc() {
    reset_calc_state();
    pc::video_set_cursor_shape(hidden_cursor);
    pc::con_clrscr();
    play_jingle();
    show_title();
    show_prompt();
    Calculation calculation;
    // `calculation` starts uninitialized, so the failure path must not print it.
    if (!read_calculation(calculation)) {
        pc::std_out(no_calculation_message);
        wait_key();
        return 1;
    }
    print_wrong_result(calculation);
    wait_key();
    return 0;
}

}  // namespace calc
