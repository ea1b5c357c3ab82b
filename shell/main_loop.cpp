// The main loop: clock, the chat program's random start, and the key table.
#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/random.h"
#include "shell/viewer.h"

namespace shell {

namespace {
void act_on_key() {
    const int16_t n = line_count, t = last_shown;
    switch (last_key) {
        case key::f1: show_help(); break;
        case key::left:
            if (current_entry > 1) {
                --current_entry;
                show_entry_info();
            }
            break;
        case key::right:
            if (current_entry < catalogue.entry_count) {
                ++current_entry;
                show_entry_info();
            }
            break;
        case key::enter:
            if (loaded_entry != current_entry) open_entry();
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
        case key::esc: running = 0; break;
        default: break;
    }
}
}  // namespace

void main_loop() {
    do {
        if (clock_second_changed()) draw_clock();
        reseed_random();
        if (random_number(chat_draw_range) == chat_draw_hit) run_chat();
        if (pc::con_keypressed()) {
            last_key = read_key_code();
            act_on_key();
        }
        last_key = ' ';
    } while (running == 1);
}

}  // namespace shell
