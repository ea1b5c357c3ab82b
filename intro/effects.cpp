// The start, show and exit effects: palette fades through the video BIOS,
// tiles of 20 x 20 pixels one a frame, and the picture rising from or
// sinking to the bottom through the CRTC's start address and line compare.
#include <cstring>

#include "intro/intro_flow.h"
#include "intro/intro_state.h"
#include "intro/scroller.h"
#include "machine/dos_calls.h"
#include "machine/pc.h"

namespace intro {

namespace {

constexpr uint16_t crtc_index = 0x3D4, crtc_data = 0x3D5;
constexpr uint8_t crtc_start_high = 0x0C, crtc_start_low = 0x0D, crtc_overflow = 0x07, crtc_max_scan_line = 0x09,
                  crtc_line_compare = 0x18;
constexpr int tile_size = 20, tiles_across = 16;
constexpr int scan_lines = 400;  // mode 13h: 200 rows, each shown twice

uint8_t read_crtc(uint8_t index) {
    pc::outb(crtc_index, index);
    return pc::inb(crtc_data);
}

void write_crtc(uint8_t index, uint8_t value) {
    pc::outb(crtc_index, index);
    pc::outb(crtc_data, value);
}

// Lowers every byte of fade buffer A that is not 0 by one, `steps` times,
// loading the DAC after each step.
void fade_a_to_black(int steps) {
    uint8_t* a = buffer_at(intro_state.buffers.fade_a);
    for (int s = 0; s < steps; ++s) {
        for (int i = 0; i < palette_size; ++i)
            if (a[i] != 0) --a[i];
        load_dac(intro_state.buffers.fade_a, 0, 256);
    }
}

void copy_picture() { std::memcpy(pc::far_pointer(0xA000, 0), intro_data.picture, screen_size); }

// Shows video memory beyond the picture from the top of the screen.
void show_beyond_picture() {
    pc::disable_interrupts();
    write_crtc(crtc_start_high, 0x7F);
    write_crtc(crtc_start_low, 0xFF);
    pc::enable_interrupts();
}

}  // namespace

void start_effect() {
    if (intro_data.start_effect != effect_fade) return;
    read_dac(intro_state.buffers.fade_a, 0, 256);
    fade_a_to_black(intro_data.start_fade_steps);
}

void show_effect() {
    switch (intro_data.show_effect) {
    case effect_at_once:
        load_dac(intro_state.buffers.palette, 0, 256);
        copy_picture();
        break;
    case effect_fade: {
        uint8_t* a = buffer_at(intro_state.buffers.fade_a);
        uint8_t* b = buffer_at(intro_state.buffers.fade_b);
        std::memset(a, 0, palette_size);
        std::memcpy(b, intro_data.palette, palette_size);
        load_dac(intro_state.buffers.fade_a, 0, 256);
        copy_picture();
        for (int s = 0; s < intro_data.show_fade_steps; ++s) {
            for (int i = 0; i < palette_size; ++i)
                if (a[i] < b[i]) ++a[i];
                else if (a[i] > b[i]) --a[i];
            load_dac(intro_state.buffers.fade_a, 0, 256);
        }
        break;
    }
    case effect_tiles:
        load_dac(intro_state.buffers.palette, 0, 256);
        tile_pass(intro_data.show_tile_order, TileMode::revealing);
        break;
    case effect_slide: {
        load_dac(intro_state.buffers.palette, 0, 256);
        pc::calls::wait_retrace_start();
        show_beyond_picture();
        pc::calls::wait_retrace_start();
        copy_picture();
        // A step of 0 would never get anywhere; it moves one line a frame.
        const int step = intro_data.show_step == 0 ? 1 : intro_data.show_step;
        int split = scan_lines + step;
        do {
            split -= step;
            if (split < 0) split = 0;  // a step that does not divide 400 ends in place too
            set_split_line(split);
        } while (split > 0);
        break;
    }
    default:
        break;
    }
}

void exit_effect() {
    switch (intro_data.exit_effect) {
    case effect_fade:
        read_dac(intro_state.buffers.fade_a, 0, 256);
        fade_a_to_black(64);
        break;
    case effect_tiles:
        tile_pass(intro_data.exit_tile_order, TileMode::clearing);
        break;
    case effect_slide: {
        pc::calls::wait_retrace_start();
        show_beyond_picture();
        const int step = intro_data.exit_step == 0 ? 1 : intro_data.exit_step;
        int split = 0;
        do {
            split += step;
            set_split_line(split);
        } while (split <= scan_lines + 1);
        break;
    }
    default:
        break;
    }
}

void tile_pass(const uint8_t* order, TileMode mode) {
    uint8_t* screen = pc::far_pointer(0xA000, 0);
    for (int i = 0; i < tile_count; ++i) {
        const int t = order[i];
        // Tile numbers past the last tile lie outside the screen: skipped.
        if (t < tile_count) {
            const int corner = tile_size * (t / tiles_across) * screen_width + tile_size * (t % tiles_across);
            for (int row = 0; row < tile_size; ++row) {
                const int at = corner + row * screen_width;
                if (mode == TileMode::revealing) std::memcpy(screen + at, intro_data.picture + at, tile_size);
                else std::memset(screen + at, 0, tile_size);
            }
        }
        pc::calls::wait_retrace_start();
    }
}

void set_split_line(int value) {
    pc::calls::wait_retrace_start();
    write_crtc(crtc_line_compare, uint8_t(value));
    const uint8_t overflow = read_crtc(crtc_overflow);
    write_crtc(crtc_overflow, uint8_t((overflow & ~0x10) | ((value >> 8) & 1) << 4));
    const uint8_t max_scan_line = read_crtc(crtc_max_scan_line);
    write_crtc(crtc_max_scan_line, uint8_t(max_scan_line & ~0x40));
}

}  // namespace intro
