// Everything the shell shows outside its text screen: the start-up
// sequence, picture entries, and the child programs it starts.
#pragma once

#include <cstdint>

namespace shell {

constexpr uint16_t exec_out_of_memory = 8;

// Starts `name` with `tail` as its whole command tail and waits for it;
// keeps and returns the loader's error code.
uint16_t run_child(const char* name, const char* tail);

// Shows a 64,778-byte picture file in mode 13h and returns at once.
void show_picture(const char* name);
void run_intro();
void open_picture_entry();
void run_extern_entry();
void run_anim_entry();
void run_chat();
void report_exec_error();
// The common way back: viewer cleared, menu redrawn with the same entry.
void back_to_menu(int16_t new_line_count);

// True when the name ends in ".BAT", the letters in either case.
bool is_batch_name(const char* name);

}  // namespace shell
