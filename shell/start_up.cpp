// The shell's start: the DOS screen saved, files checked, catalogue read,
// the two questions, the intro, the menu and entry 1.
#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/font_quiz.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/music.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"
#include "textscreen/textscreen.h"

namespace shell {

uint8_t read_key_code() {
    char c = pc::con_readkey();
    if (c == 0) c = pc::con_readkey();
    return uint8_t(c);
}

namespace {
void sound_question() {
    pc::con_writeln();
    pc::con_writeln();
    pc::con_writeln("Do you have a SoundCard (Y/N)? ");
    uint8_t answer = read_key_code();
    if (answer == 'y' || answer == 'Y') {
        shell_state.sound_on = 1;
        sound_setup();
    }
}
}  // namespace

void start_up() {
    // A fresh program: nothing of an earlier run in this process carries over.
    reset_shell_state();
    pc::video_get_cursor(shell_state.saved_cursor_row, shell_state.saved_cursor_column);
    std::memcpy(shell_state.saved_screen, pc::text_memory(), sizeof shell_state.saved_screen);
    ts::get_palette(shell_state.saved_palette, 0, 256);
    pc::video_set_mode(3);
    set_font();
    pc::con_set_break_check(false);
    shell_state.cool_font = 0;
    shell_state.sound_on = 0;

    check_files();
    load_catalogue();
    clear_text();
    pc::con_text_attr(7);
    pc::con_clrscr();
    font_quiz();
    ts::cursor_off();
    sound_question();

    run_intro();
    set_font();
    ts::cursor_off();
    ts::set_key_rate(0, 0);
    draw_menu_screen();
    show_entry_info();
    std::memset(shell_state.line_buffer, ' ', sizeof shell_state.line_buffer);
    shell_state.current_entry = 1;
    shell_state.text_colour = 15;
    open_entry();  // entry 1 without waiting for a key; an "Extern" one runs at once

    // The quit bar either ends in the farewell or comes back here.
    for (;;) {
        main_loop();
        exit_prompt();
    }
}

}  // namespace shell
