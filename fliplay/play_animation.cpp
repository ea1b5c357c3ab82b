// Playing an open animation: passes over frames 2 to the ring frame, each
// frame at its deadline on the player's clock. The last pass leaves the ring
// frame out, so it ends on the last picture.
#include "fliplay/player.h"
#include "fliplay/timer.h"

namespace fli {

bool play_animation(const char* name, AnimationRecord& animation, int32_t passes) {
    const int32_t step = speed(animation);
    int32_t deadline = int32_t(read_tick_count()) + step;
    while (passes - 1 >= 0) {
        --passes;
        if (seek_file(animation.handle, seek_from_start, animation.second_frame) == -1) return false;
        int frames = frame_count(animation);
        if (passes == 0) --frames;
        if (frames == 0) {
            // The last pass over a one-frame animation shows nothing; the
            // keyboard is still looked at, so that Esc ends a list of them.
            uint16_t key = poll_key();
            if (key == key_esc) return false;
            if (key == key_space) return true;
        }
        for (; frames > 0; --frames) {
            uint16_t key = poll_key();
            if (key == key_esc) return false;
            if (key == key_space) return true;
            read_frame(name, animation.handle, vga_screen, frame_buffer(), true);
            int32_t now = int32_t(read_tick_count());
            while (now < deadline) {
                wait_retrace();
                now = int32_t(read_tick_count());
            }
            deadline = now + step;
        }
    }
    return true;
}

}  // namespace fli
