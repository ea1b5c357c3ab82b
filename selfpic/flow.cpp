// The main sequence: switches, adapter, mode, picture, fades, wait, text
// mode, exit code.
#include "selfpic/flow.h"

#include <cstring>

#include "machine/pc.h"
#include "selfpic/adapters.h"
#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

// Asked after the mode is set; one-plane pictures never fade, nor do the CGA, EGA and Hercules
// codes.
bool fades_apply() {
    const uint16_t code = selfpic_state.run.adapter_code;
    return selfpic_state.run.fade && code != adapter_cga && code != adapter_ega && code != adapter_hercules &&
           selfpic_state.picture.plane_count != 1;
}

void choose_adapter() {
    selfpic_state.run.adapter_code = detect_adapter();
    if (selfpic_state.run.adapter_code == adapter_none) {
        print_no_adapter();
        pc::dos_exit(1);
    }
    // A 320 x 200 picture stays on the plain VGA; one more column or row calls for a super VGA. If
    // detect_svga finds none it answers adapter_vga, and banked stays as it was.
    if (is_256_colour_picture() && (selfpic_state.picture.width > 320 || selfpic_state.picture.height > 200)) {
        selfpic_state.run.adapter_code = detect_svga();
        if (selfpic_state.run.adapter_code != adapter_vga) selfpic_state.run.banked = 0xFF;
    }
}

// Returns the key's ASCII code from AL, which is 0 for keys without one, such as the function
// keys.
uint8_t wait_for_a_key() {
    pc::Registers r, out;
    r.ax = 0x0000;
    pc::call_interrupt(0x16, r, out);
    return pc::low(out.ax);
}

}  // namespace

int selfpic_main() {
    reset_selfpic_state();
    const pc::CarriedData carried = pc::carried_data();
    program_image = ProgramImage{carried.bytes, carried.size};
    read_picture_header();
    parse_switches();
    // Checked before any mode set, so the message appears on the untouched text screen.
    if (!picture_data_sound()) {
        print_damaged_picture();
        return 3;
    }
    // An adapter code already set by this point skips detection altogether.
    if (selfpic_state.run.adapter_code == adapter_none) choose_adapter();
    const RunState& run = selfpic_state.run;
    // A refusal leaves the old mode in place, so there is nothing to restore before returning 2.
    if (!set_display_mode(run.adapter_code, selfpic_state.picture.plane_count, run.fade != 0)) {
        print_inappropriate_card();
        return 2;
    }
    draw_picture();
    // Decided once, so that a picture faded in is also faded out.
    const bool fading = fades_apply();
    if (fading) fade_in();
    // The key becomes the exit code; a wait of 0 goes straight on.
    if (selfpic_state.run.wait_seconds == wait_for_key) selfpic_state.run.exit_code = wait_for_a_key();
    else if (selfpic_state.run.wait_seconds != 0) timed_wait();
    if (fading) fade_out();
    if (!selfpic_state.run.keep_graphics) restore_text_mode();
    return selfpic_state.run.exit_code;
}

}  // namespace selfpic
