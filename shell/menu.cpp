// The entry menu: the menu screen and its fields, the running clock of the
// panel, the F1 help screen and opening the entry under the cursor.
#include <cstdio>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/images.h"
#include "shell/launch.h"
#include "shell/main_flow.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "shell/viewer.h"
#include "textscreen/textscreen.h"

namespace shell {

namespace {
constexpr uint8_t field_blank_attr = 1;  // blue on black: a cleared field shows black
constexpr uint8_t field_attr = 15;
constexpr uint8_t number_attr = 0x5F;

void blanks_at(int column, int row, int count) {
    pc::con_gotoxy(column, row);
    for (int i = 0; i < count; ++i) pc::con_write(' ');
}
}  // namespace

void draw_menu_screen() {
    pc::con_text_attr(7);
    pc::con_clrscr();
    ts::draw_image(menu_image, 1, 1, 25, 160);
    draw_clock();
}

void show_entry_info() {
    const CatalogueEntry& e = shell_state.catalogue.entries[shell_state.current_entry];
    pc::con_text_attr(field_blank_attr);
    blanks_at(22, 21, 19);
    blanks_at(25, 23, 15);
    blanks_at(53, 21, 13);

    pc::con_text_attr(field_attr);
    pc::con_gotoxy(22, 21);
    pc::con_write(e.entry_title);
    if (e.author_number >= 1 && e.author_number <= 20) {
        pc::con_gotoxy(25, 23);
        pc::con_write(shell_state.catalogue.authors[e.author_number]);
    }
    char number[8];
    std::snprintf(number, sizeof number, "%3d", shell_state.current_entry);
    pc::con_gotoxy(5, 22);
    pc::con_text_attr(number_attr);
    pc::con_write(number);
    pc::con_text_attr(field_attr);
    pc::con_gotoxy(53, 21);
    pc::con_write(type_label(e.entry_type));
}

// The running clock of the menu panel.
namespace {
void read_time() {
    pc::DosTime t = pc::dos_get_time();
    shell_state.clock_state.hours = t.hour;
    shell_state.clock_state.minutes = t.minute;
    shell_state.clock_state.seconds = t.second;
    shell_state.clock_state.hundredths = t.hundredths;
}
}  // namespace

void two_digits(int number, char out[3]) {
    out[0] = char('0' + number / 10 % 10);
    out[1] = char('0' + number % 10);
    out[2] = 0;
}

bool clock_second_changed() {
    read_time();
    return shell_state.clock_state.seconds != shell_state.clock_state.last_second;
}

void draw_clock() {
    read_time();
    shell_state.clock_state.last_second = shell_state.clock_state.seconds;
    char digits[3];
    pc::con_text_attr(15);
    pc::con_gotoxy(52, 23);
    two_digits(shell_state.clock_state.hours, digits);
    pc::con_write(digits);
    pc::con_write(':');
    two_digits(shell_state.clock_state.minutes, digits);
    pc::con_write(digits);
    pc::con_write(':');
    two_digits(shell_state.clock_state.seconds, digits);
    pc::con_write(digits);
    // Text the viewer writes next goes on in its own colour.
    pc::con_text_attr(uint8_t(shell_state.text_colour));
}

// The F1 help screen, drawn over a saved copy of the menu screen.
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

// Opening the entry under the cursor by its type.
void open_entry() {
    switch (shell_state.catalogue.entries[shell_state.current_entry].entry_type) {
        case type_bild: open_picture_entry(); break;
        case type_text:
        case type_pic: open_text_entry(); break;
        case type_extern: run_extern_entry(); break;
        case type_anim: run_anim_entry(); break;
        default: break;
    }
}

}  // namespace shell
