// Entering and leaving mode 13h with the timer, and the fatal way out that
// puts both back.
#include "fliplay/player.h"
#include "fliplay/timer.h"

namespace fli {

namespace {
constexpr uint8_t vga_mode = 0x13;

bool mode_stored = false;
uint8_t stored_mode;
bool timer_taken = false;
FrameBuffer buffer;
}  // namespace

void reset_graphics_state() {
    mode_stored = false;
    timer_taken = false;
    reset_timer_state();
}

bool enter_graphics() {
    stored_mode = get_video_mode();
    mode_stored = true;
    set_video_mode(vga_mode);
    if (get_video_mode() != vga_mode) return false;
    uint16_t segment;
    if (!allocate_paragraphs(frame_buffer_paragraphs, segment)) fatal("Out of Memory");
    buffer.start = {segment, 0};
    buffer.bytes = host_pointer(buffer.start);
    take_over_timer();
    timer_taken = true;
    return true;
}

void leave_graphics() {
    if (mode_stored) set_video_mode(stored_mode);
    if (timer_taken) give_back_timer();
    mode_stored = false;
    timer_taken = false;
}

const FrameBuffer& frame_buffer() { return buffer; }

void fatal(const char* message) {
    leave_graphics();
    print(message);
    print("\n");
    pc::dos_exit(status_fatal);
}

void fatal_named(const char* format, const char* name) {
    leave_graphics();
    print_named(format, name);
    print("\n");
    pc::dos_exit(status_fatal);
}

}  // namespace fli
