// The start screen: title and its sweep, the logo, the help lines and the
// dog's first words.
#include "art/pelton_logo.h"
#include "chat/chat_flow.h"
#include "chat/chat_state.h"
#include "chat/random.h"
#include "chat/typing.h"
#include "machine/pc.h"
#include "textscreen/textscreen.h"

namespace chat {

const char title_text[] = "PeltonChat (C) 1996 Tarvolo / gL0MbA!";
// "CTRL+Break för att sluta chatta! Observera att Pelton är i sin egna lilla"
const char help_line_1[] = "CTRL+Break f\x94r att sluta chatta! Observera att Pelton \x84r i sin egna lilla";
// "lilla värld ibland. Så går det när man överdoserar Milkinis! :) "
const char help_line_2[] = "lilla v\x84rld ibland. S\x86 g\x86r det n\x84r man \x94verdoserar Milkinis! :) ";

static_assert(sizeof title_text - 1 == 37);
static_assert(art::pelton_logo_rows == 9 && art::pelton_logo_columns == 61);

namespace {
constexpr uint8_t red = 4, light_grey = 7, light_blue = 9, light_red = 12;
constexpr uint8_t title_base = 0x0C;       // light red on black
constexpr uint8_t title_highlight = 0x0F;  // white on black
constexpr uint16_t title_step_ms = 20;
}  // namespace

void take_screen() {
    const uint8_t mode = pc::video_get_mode() & 0x7F;
    const bool text_mode = mode <= 3 || mode == 7;
    if (!text_mode) pc::video_set_mode(3);
    uint8_t row, column;
    pc::video_get_cursor(row, column);
    const int columns = pc::video_columns();
    const int rows = pc::bios_data()[pc::bda::last_row] + 1;  // rows on screen less one, kept by the BIOS
    uint8_t under_cursor = 0x07;
    if (row < rows && column < columns) {
        const uint8_t* memory = mode == 7 ? pc::mono_text_memory() : pc::text_memory();
        under_cursor = memory[(row * columns + column) * 2 + 1];
    }
    pc::con_text_attr(under_cursor & 0x7F);
}

void start_screen() {
    seed_random_from_clock();
    chat_state.typing_delay = start_typing_delay;

    pc::con_clrscr();
    pc::con_text_color(light_red);
    pc::con_writeln(title_text);

    ts::draw_image(art::pelton_logo, logo_x, logo_y, art::pelton_logo_rows,
                   art::pelton_logo_columns * 2);

    // The help lines cover the logo's first two rows, which hold almost
    // nothing.
    pc::con_text_color(light_grey);
    pc::con_writeln();
    pc::con_writeln(help_line_1);
    pc::con_writeln(help_line_2);
    pc::con_writeln();

    pc::con_gotoxy(1, 1);
    ts::cursor_off();
    ts::flash_write(title_text, title_base, title_highlight, title_step_ms);
    ts::cursor_on();

    pc::con_gotoxy(1, 7);
    pc::con_text_color(red);
    pc::con_writeln("Pelton avbryter");
    pc::con_writeln("f\x94r en pratstund:");  // "för en pratstund:"
    pc::con_writeln();

    pc::con_text_color(light_blue);
    type_phrase("Hejsan hej!");
    pc::con_writeln();
    pc::con_writeln();
}

}  // namespace chat
