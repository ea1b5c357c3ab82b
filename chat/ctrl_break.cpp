#include "chat/ctrl_break.h"

#include "machine/pc.h"

namespace chat {

namespace {
// 0040:0071 bit 7: set by the BIOS keyboard handler on Ctrl+Break.
constexpr int break_flag_offset = 0x71;
constexpr uint8_t break_flag = 0x80;

bool break_noted() { return pc::bios_data()[break_flag_offset] & break_flag; }

void act_on_break() {
    if (!break_noted()) return;
    pc::con_set_break_check(false);
    pc::keyboard_flush();
    pc::con_write("^C\r\n");
    pc::dos_exit(255);
}

// The console's own check would act after the text's first character; with
// it off the whole text and its line end go out and the break stays noted
// in the flag.
void write_whole(const char* text) {
    pc::con_set_break_check(false);
    pc::con_write(text);
    pc::con_write("\r\n");
    pc::con_set_break_check(true);
    act_on_break();
}
}  // namespace

void clear_break_flag() { pc::bios_data()[break_flag_offset] &= uint8_t(~break_flag); }

void end_line() { write_whole(""); }

void write_line(const char* text) { write_whole(text); }

}  // namespace chat
