// The name list played cycle after cycle until Esc, or until a cycle in
// which every name or more than five names failed.
#include "fliplay/player.h"

namespace fli {

namespace {
constexpr int32_t endless_passes = 1000000;  // one animation loops until a key ends it
constexpr int most_failures = 5;
}  // namespace

ListEnd play_list(const NameList& names) {
    AnimationRecord animation = {};
    uint16_t header_segment;
    if (!allocate_paragraphs(file_header_size / 16, header_segment)) fatal("Out of Memory");
    animation.header = {header_segment, 0};

    int32_t passes = names.count == 1 ? endless_passes : 1;
    for (;;) {
        int failures = 0;
        for (uint16_t node = names.first; node; node = next_name(node)) {
            if (open_animation(node, animation, vga_screen, frame_buffer())) {
                bool go_on = play_animation(name_text(node), animation, passes);
                close_file(animation.handle);
                if (!go_on) return ListEnd::stopped;
            } else {
                ++failures;
                if (poll_key() == key_esc) return ListEnd::stopped;
            }
        }
        if (failures == names.count) return ListEnd::all_failed;
        if (failures > most_failures) return ListEnd::too_many_failed;
    }
}

}  // namespace fli
