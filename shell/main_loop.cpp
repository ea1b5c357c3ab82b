// The main loop: clock, the chat program's random start, and the key table.
#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/random.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"

namespace shell {

namespace {
// last_shown is the number of the lowest text line on screen, so t < n means more text below and t
// > window_rows means text above. With 40 lines and last_shown at 40, Down, End and Page Down do
// nothing.
void act_on_key() {
    const int16_t n = shell_state.line_count, t = shell_state.last_shown;
    switch (shell_state.last_key) {
        case key::f1: show_help(); break;
        case key::left:
            if (shell_state.current_entry > 1) {
                --shell_state.current_entry;
                show_entry_info();
            }
            break;
        case key::right:
            if (shell_state.current_entry < shell_state.catalogue.entry_count) {
                ++shell_state.current_entry;
                show_entry_info();
            }
            break;
        case key::enter:
            // Enter on the entry already loaded keeps the reading position. back_to_menu sets
            // loaded_entry to 0, so a picture or program can be started again at once.
            if (shell_state.loaded_entry != shell_state.current_entry) open_entry();
            break;
        case key::down:
            if (t < n) scroll_down();
            break;
        case key::up:
            if (t > window_rows) scroll_up();
            break;
        case key::home:
            if (t > window_rows) show_first_page();
            break;
        case key::end:
            if (t < n) show_last_page();
            break;
        case key::page_down:
            if (t < n) show_next_page();
            break;
        case key::page_up:
            if (t != window_rows) show_previous_page();
            break;
        // ESC only clears the flag; the loop ends at its own test, after this pass.
        case key::esc: shell_state.running = 0; break;
        default: break;
    }
}
}  // namespace

void main_loop() {
    do {
        if (clock_second_changed()) draw_clock();
        reseed_random();
        // Drawn on each pass, key or not; run_chat returns only after the child has ended and the
        // menu is redrawn.
        if (random_number(chat_draw_range) == chat_draw_hit) run_chat();
        if (pc::con_keypressed()) {
            shell_state.last_key = read_key_code();
            act_on_key();
        }
        shell_state.last_key = ' ';
    } while (shell_state.running == 1);
}

}  // namespace shell
