// The endless exchange: the user's line, read and thrown away, and the
// dog's random answer.
#include "chat/chat_flow.h"
#include "chat/chat_state.h"
#include "chat/phrases.h"
#include "chat/random.h"
#include "chat/typing.h"
#include "machine/pc.h"

namespace chat {

namespace {
constexpr uint8_t light_grey = 7, light_blue = 9;
}  // namespace

void read_user_line() {
    pc::con_text_color(light_grey);
    pc::con_readln(chat_state.user_line, user_line_length);
    pc::con_writeln();
}

void dog_answer() {
    pc::con_text_color(light_blue);
    if (pc::con_wherey() > last_answer_row) pc::con_clrscr();
    type_phrase(phrase_table[random_draw(phrase_slots) - 1]);
    pc::con_writeln();
}

void run_chat() {
    reset_chat_state();
    pc::con_set_break_check(true);
    take_screen();
    start_screen();
    for (;;) {
        read_user_line();
        dog_answer();
        pc::con_writeln();
    }
}

}  // namespace chat
