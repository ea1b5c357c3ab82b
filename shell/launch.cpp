// The start-up sequence, "Bild", "Extern" and "Anim" entries, the chat
// program, and the way back to the menu after each of them.
#include <cstring>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/font_quiz.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"
#include "textscreen/textscreen.h"

namespace shell {

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
}  // namespace

uint16_t run_child(const char* name, const char* tail) {
    shell_state.exec_error = pc::dos_exec(name, tail);
    return shell_state.exec_error;
}

bool is_batch_name(const char* name) {
    size_t length = std::strlen(name);
    if (length < 4) return false;
    const char* end = name + length - 4;
    return end[0] == '.' && upper(end[1]) == 'B' && upper(end[2]) == 'A' && upper(end[3]) == 'T';
}

void run_intro() {
    // A missing intro program is no error: the sequence goes on.
    run_child("glomba.041", "");
    run_child("glomba.042", "/fad");
    show_picture("glomba.043");
    pc::con_readkey();
    ts::fade_out();
}

void open_picture_entry() {
    read_parameter();
    show_picture(shell_state.catalogue.parameter);
    pc::con_readkey();
    ts::fade_out();
    set_font();
    back_to_menu(1);
}

void run_extern_entry() {
    read_parameter();
    if (is_batch_name(shell_state.catalogue.parameter)) {
        // Without COMSPEC the empty name is run; its failure is reported.
        const char* comspec = pc::dos_getenv("COMSPEC");
        char batch_tail[4 + parameter_length + 1];  // " /C " and the parameter
        std::strcpy(batch_tail, " /C ");
        std::strcat(batch_tail, shell_state.catalogue.parameter);
        run_child(comspec ? comspec : "", batch_tail);
    } else {
        run_child(shell_state.catalogue.parameter, "");
    }
    set_font();
    if (shell_state.exec_error) report_exec_error();
    back_to_menu(0);
}

void run_anim_entry() {
    read_parameter();
    run_child("GLOMBA.DAT", shell_state.catalogue.parameter);
    if (shell_state.exec_error) report_exec_error();
    set_font();
    back_to_menu(0);
}

void run_chat() {
    run_child("peltalk.exe", "");
    set_font();
    if (shell_state.exec_error) report_exec_error();
    back_to_menu(0);
}

void report_exec_error() {
    pc::con_text_attr(15);
    pc::con_clrscr();
    pc::con_writeln("Error!");
    if (shell_state.exec_error == exec_out_of_memory) pc::con_writeln("Out of memory!");
    pc::con_writeln();
    pc::con_writeln("Press a key.");
    read_key_code();
}

void back_to_menu(int16_t new_line_count) {
    shell_state.loaded_entry = 0;
    clear_text();
    shell_state.line_count = new_line_count;
    ts::cursor_off();
    draw_menu_screen();
    show_entry_info();
}

}  // namespace shell
