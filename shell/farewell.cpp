// The quit bar and the farewell that gives the DOS screen back.
#include <cstring>

#include "machine/pc.h"
#include "shell/images.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/music.h"
#include "shell/shell_state.h"
#include "textscreen/textscreen.h"

namespace shell {

namespace {
constexpr uint8_t phi = 0xED;
constexpr const char* quit_question = "Press ESC to quit or any other key to continue";
// 42 characters: the years, the author and the group.
constexpr char copyright_line[] = "CalShell (C) 1994-95 Tarvolo of gL0MbA! :)";
static_assert(sizeof copyright_line - 1 == 42);
}  // namespace

void exit_prompt() {
    pc::con_gotoxy(3, 1);
    pc::con_text_attr(0x1F);
    for (int i = 0; i < 52; ++i) pc::con_write(' ');
    pc::con_text_attr(0x1D);
    pc::con_gotoxy(3, 1);
    pc::con_write(char(phi));
    pc::con_write(' ');
    pc::con_gotoxy(52, 1);
    pc::con_write(char(phi));

    // A key is noticed only between two sweeps of the highlight.
    while (!pc::con_keypressed()) {
        // Needed before each sweep, because draw_clock leaves the cursor in the clock's row.
        pc::con_gotoxy(5, 1);
        ts::flash_write(quit_question, 0x1F, 0x1D, 15);
        if (clock_second_changed()) draw_clock();
    }
    // farewell does not return, so everything below is the way back after another key.
    if (read_key_code() == key::esc) farewell();

    pc::con_window(1, 1, 80, 25);
    pc::con_gotoxy(1, 1);
    shell_state.last_key = ' ';
    // act_on_key clears running on ESC; with it set again, main_loop's test lets the loop go on.
    shell_state.running = 1;
    // One row of 160 bytes, 80 cells of character and attribute, puts the menu's top row back over
    // the bar.
    ts::draw_image(menu_image, 1, 1, 1, 160);
}

void farewell() {
    pc::con_text_attr(7);
    pc::con_clrscr();
    pc::con_writeln();
    ts::draw_image(logo_image, 1, 3, 9, 160);
    pc::con_gotoxy(1, 1);
    ts::flash_write(copyright_line, 7, 15, 15);
    pc::con_gotoxy(1, 15);
    ts::cursor_on();
    pc::con_text_attr(7);
    if (shell_state.sound_on == 1) sound_shutdown();

    ts::set_80x50();
    ts::draw_image(farewell_image, 0, 1, 50, 158);
    pc::con_readkey();

    ts::fade_out();
    // Setting the mode brings back 25 rows and loads the default palette, so a second fade-out is
    // needed to keep the restored screen dark until fade_in raises the saved palette.
    pc::video_set_mode(3);
    ts::cursor_off();
    ts::fade_out();
    std::memcpy(pc::text_memory(), shell_state.saved_screen, sizeof shell_state.saved_screen);
    ts::fade_in(shell_state.saved_palette);
    pc::video_set_cursor(shell_state.saved_cursor_row, shell_state.saved_cursor_column);
    ts::cursor_on();
    pc::dos_exit(0);
}

}  // namespace shell
