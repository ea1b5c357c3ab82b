#include "chat/typing.h"

#include "chat/chat_state.h"
#include "chat/random.h"
#include "chat/typo.h"
#include "machine/pc.h"
#include "textscreen/textscreen.h"

namespace chat {

namespace {
constexpr int typing_error_draw = 10;  // one letter in ten goes wrong

// The wrong key, a wait, the wrong key rubbed out, a longer wait, then
// the right key.
void type_with_error(char c) {
    const int x = pc::con_wherex();
    const int y = pc::con_wherey();
    pc::con_write(typo_for(c));
    ts::delay_ms(chat_state.typing_delay);
    pc::con_gotoxy(x, y);
    pc::con_write(' ');
    pc::con_gotoxy(x, y);
    ts::delay_ms(uint16_t(2 * chat_state.typing_delay));
    pc::con_write(c);
}
}  // namespace

void type_phrase(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (random_draw(typing_error_draw) < typing_error_draw) {
            pc::con_write(*p);
            ts::delay_ms(chat_state.typing_delay);
        } else {
            type_with_error(*p);
        }
    }
}

}  // namespace chat
