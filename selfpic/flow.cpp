// The main sequence: switches, adapter, mode, picture, fades, wait, text
// mode, exit code.
#include "selfpic/flow.h"

#include <cstring>

#include "machine/pc.h"
#include "selfpic/adapters.h"
#include "selfpic/picture.h"

namespace selfpic {

RunState run;

void reset_run_state() {
    std::memset(&run, 0, sizeof run);
    run.adapter_code = adapter_none;
    run.wait_seconds = wait_for_key;
    adapter = AdapterState{no_bank, adapter_none, 0, 0, 0, 0};
}

namespace {

bool fades_apply() {
    return run.fade && run.adapter_code != adapter_cga && run.adapter_code != adapter_ega &&
           run.adapter_code != adapter_hercules && picture.plane_count != 1;
}

void choose_adapter() {
    run.adapter_code = detect_adapter();
    if (run.adapter_code == adapter_none) {
        print_no_adapter();
        pc::dos_exit(1);
    }
    if (is_256_colour_picture() && (picture.width > 320 || picture.height > 200)) {
        run.adapter_code = detect_svga();
        if (run.adapter_code != adapter_vga) run.banked = 0xFF;
    }
}

uint8_t wait_for_a_key() {
    pc::Registers r, out;
    r.ax = 0x0000;
    pc::call_interrupt(0x16, r, out);
    return pc::low(out.ax);
}

}  // namespace

int selfpic_main() {
    reset_run_state();
    read_picture_header();
    parse_switches();
    if (run.adapter_code == adapter_none) choose_adapter();
    if (!set_display_mode(run.adapter_code, picture.plane_count, run.fade != 0)) {
        print_inappropriate_card();
        return 2;
    }
    draw_picture();
    const bool fading = fades_apply();
    if (fading) fade_in();
    if (run.wait_seconds == wait_for_key) run.exit_code = wait_for_a_key();
    else if (run.wait_seconds != 0) timed_wait();
    if (fading) fade_out();
    if (!run.keep_graphics) restore_text_mode();
    return run.exit_code;
}

}  // namespace selfpic
