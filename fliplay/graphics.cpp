// Entering and leaving mode 13h with the timer, and the fatal way out that
// puts both back.
#include "fliplay/player.h"
#include "fliplay/player_state.h"
#include "fliplay/timer.h"

namespace fli {

namespace {
constexpr uint8_t vga_mode = 0x13;
}  // namespace

// The old mode is recorded before the switch, so that running out of memory further down, which
// ends in fatal, still brings it back. The timer's flag is set only after the takeover.
bool enter_graphics() {
    player_state.stored_mode = get_video_mode();
    player_state.mode_stored = true;
    set_video_mode(vga_mode);
    if (get_video_mode() != vga_mode) return false;
    uint16_t segment;
    if (!allocate_paragraphs(frame_buffer_paragraphs, segment)) fatal("Out of Memory");
    player_state.buffer.start = {segment, 0};
    player_state.buffer.bytes = host_pointer(player_state.buffer.start);
    take_over_timer();
    player_state.timer_taken = true;
    return true;
}

// Clearing both flags makes a second call do nothing. A fatal error before enter_graphics finds
// them clear too and leaves mode and timer alone.
void leave_graphics() {
    if (player_state.mode_stored) set_video_mode(player_state.stored_mode);
    if (player_state.timer_taken) give_back_timer();
    player_state.mode_stored = false;
    player_state.timer_taken = false;
}

const FrameBuffer& frame_buffer() { return player_state.buffer; }

void fatal(const char* message) {
    // Comes before the printing, so the message appears in the restored mode.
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
