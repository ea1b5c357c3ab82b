// The menu screen and its fields.
#include <cstdio>

#include "machine/pc.h"
#include "shell/catalogue.h"
#include "shell/images.h"
#include "shell/menu.h"
#include "shell/shell_state.h"
#include "textscreen/textscreen.h"

namespace shell {

namespace {
// The low half of an attribute is the ink and the high half the ground, so only the 0 background
// shows when spaces are written.
constexpr uint8_t field_blank_attr = 1;  // blue on black: a cleared field shows black
constexpr uint8_t field_attr = 15;
constexpr uint8_t number_attr = 0x5F;

void blanks_at(int column, int row, int count) {
    pc::con_gotoxy(column, row);
    for (int i = 0; i < count; ++i) pc::con_write(' ');
}
}  // namespace

// The image is drawn from the top left corner over 25 rows, so the clock on row 23 has to follow
// it or it would be covered.
void draw_menu_screen() {
    pc::con_text_attr(7);
    pc::con_clrscr();
    ts::draw_image(menu_image, 1, 1, 25, 160);
    draw_clock();
}

// All three text fields are blanked before any is written, so a short title leaves no tail of a
// longer one. An author number outside 1 to 20 leaves the author field empty.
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
    // Padding to three places replaces the old digits without blanking: entry 7 after entry 12
    // gives two blanks and a 7.
    std::snprintf(number, sizeof number, "%3d", shell_state.current_entry);
    pc::con_gotoxy(5, 22);
    pc::con_text_attr(number_attr);
    pc::con_write(number);
    pc::con_text_attr(field_attr);
    pc::con_gotoxy(53, 21);
    pc::con_write(type_label(e.entry_type));
}

}  // namespace shell
