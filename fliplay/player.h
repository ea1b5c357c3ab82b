// The player's main flow: the name list from the command line, graphics
// mode and the timer taken over, the list played over and over, and every
// way out putting the video mode and the timer back.
#pragma once

#include <cstdint>

#include "fliplay/fli_decode.h"
#include "fliplay/platform.h"

namespace fli {

// The whole program; returns its exit status.
int player_main(const char* command_tail);

// The names from the command line, in command-line order: each node is a
// DOS memory block holding the segment of the next node (0 ends the list)
// and then the name, ending in a zero byte.
struct NameList {
    uint16_t first;  // 0: no names
    int count;
};
FarAddress name_address(uint16_t node);
const char* name_text(uint16_t node);
uint16_t next_name(uint16_t node);
// Splits the tail at blanks and tabs ("..." keeps blanks in a name);
// "Out of Memory" is fatal.
NameList build_name_list(const char* command_tail);

// The animation being played.
struct AnimationRecord {
    FarAddress header;  // a copy of the 128-byte file header, in DOS memory
    uint16_t handle;
    int32_t second_frame;  // file offset at which the second frame begins
};
int16_t frame_count(const AnimationRecord& animation);
int16_t speed(const AnimationRecord& animation);

// Mode 13h, the frame buffer and the timer; false when mode 13h could not
// be had (then nothing has been taken over).
bool enter_graphics();
void leave_graphics();
const FrameBuffer& frame_buffer();

// Puts the mode and the timer back, prints the message and a line end and
// ends the program with status 255.
[[noreturn]] void fatal(const char* message);
[[noreturn]] void fatal_named(const char* format, const char* name);

enum class ListEnd { stopped, all_failed, too_many_failed };
ListEnd play_list(const NameList& names);
bool open_animation(uint16_t name, AnimationRecord& animation, const ScreenRecord& screen,
                    const FrameBuffer& buffer);
bool play_animation(const char* name, AnimationRecord& animation, int32_t passes);

constexpr uint8_t status_fatal = 255;
constexpr uint8_t status_failed = 1;

}  // namespace fli
