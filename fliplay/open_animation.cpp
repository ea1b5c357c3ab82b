// Opening an animation: its file header checked and its first frame shown.
#include "fliplay/player.h"

namespace fli {

int16_t frame_count(const AnimationRecord& animation) {
    return int16_t(get16(host_pointer(animation.header) + header_frames_at));
}

int16_t speed(const AnimationRecord& animation) {
    return int16_t(get16(host_pointer(animation.header) + header_speed_at));
}

bool open_animation(uint16_t name, AnimationRecord& animation, const ScreenRecord& screen,
                    const FrameBuffer& buffer) {
    const char* text = name_text(name);
    uint16_t handle = open_file(name_address(name));
    if (!handle) {
        print_named("Couldn't find %s\n", text);
        return false;
    }
    if (block_read(handle, animation.header, file_header_size) != file_header_size)
        fatal_named("Couldn't read all of %s\n", text);
    if (get16(host_pointer(animation.header) + header_magic_at) != file_magic) {
        print_named("%s doesn't seem to be a FLI file, sorry\n", text);
        close_file(handle);
        return false;
    }
    // A pass over no frames (or a negative number of them) would loop
    // without ever showing a picture or looking at the keyboard.
    if (frame_count(animation) <= 0) {
        print_named("File %s appears to be damaged\n", text);
        close_file(handle);
        return false;
    }
    animation.handle = handle;
    read_frame(text, handle, screen, buffer, true);
    animation.second_frame = seek_file(handle, seek_from_current, 0);
    return true;
}

}  // namespace fli
