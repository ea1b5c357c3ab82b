// The F1 help screen, drawn over a saved copy of the menu screen.
#include "machine/pc.h"
#include "shell/images.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "textscreen/textscreen.h"

namespace shell {

void show_help() {
    pc::con_text_background(0);
    pc::con_window(1, 1, 80, 25);
    size_t size = 0;
    uint8_t* saved = ts::save_region(25, 80, size);
    pc::con_clrscr();
    ts::draw_image(help_image, 1, 1, 25, 158);
    read_key_code();
    shell_state.last_key = ' ';
    pc::con_gotoxy(1, 1);
    ts::restore_region(25, 80, saved);
    ts::free_region(saved, size);
}

}  // namespace shell
