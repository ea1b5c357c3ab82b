// The scroller: reading the scroll text, placing glyphs in the hidden
// columns of the strip, moving the strip, and the colour-cycling ranges.
#include "intro/scroller.h"

#include <cstring>

#include "intro/intro_state.h"
#include "machine/dos_calls.h"
#include "machine/pc.h"

namespace intro {

namespace {

// A text made of commands only would keep the reader from ever reaching a
// character; after this many bytes in one frame it gives up for the frame.
constexpr int max_bytes_per_step = 4 * scroll_text_size;

// The next byte of the scroll text; past its end the text starts again.
uint8_t read_text_byte() {
    intro_state.scroller.text_position = uint16_t(intro_state.scroller.text_position + 1);
    if (intro_state.scroller.text_position >= scroll_text_size) intro_state.scroller.text_position = 0;
    return intro_data.scroll_text[intro_state.scroller.text_position];
}

bool stack_empty() { return intro_state.scroller.range_count == empty_stack; }

// `length` bytes, three a colour.
void write_dac(uint16_t first_colour, const uint8_t* bytes, int length) {
    pc::calls::write_colours(uint8_t(first_colour), bytes, length / 3);
}

void push_range(uint8_t a, uint8_t b, uint8_t d) {
    // Refused: a full stack, and an empty or backward range.
    if (b <= a) return;
    if (!stack_empty() && intro_state.scroller.range_count + 1 >= range_stack_size) return;
    intro_state.scroller.range_count = uint16_t(intro_state.scroller.range_count + 1);
    Range& r = intro_state.scroller.range_stack[intro_state.scroller.range_count];
    r.first_colour = a;
    r.first_byte = uint16_t(3 * a);
    r.end_byte = uint16_t(3 * b);
    r.length = uint16_t(r.end_byte - r.first_byte);
    r.delay = d;
    r.countdown = 0;
}

void pop_range(bool restore) {
    if (stack_empty()) return;
    const Range& r = intro_state.scroller.range_stack[intro_state.scroller.range_count];
    if (restore) {
        std::memcpy(intro_state.scroller.live_palette + r.first_byte, intro_data.palette + r.first_byte, r.length);
        write_dac(r.first_colour, intro_state.scroller.live_palette + r.first_byte, r.length);
    }
    intro_state.scroller.range_count = uint16_t(intro_state.scroller.range_count - 1);
}

void copy_colours(uint8_t a, uint8_t b, uint8_t c) {
    // Refused: an empty or backward range, or one whose target runs past 255.
    if (b <= a || c + (b - a) > 256) return;
    const int length = 3 * (b - a);
    std::memcpy(intro_state.scroller.live_palette + 3 * c, intro_data.palette + 3 * a, size_t(length));
    write_dac(c, intro_state.scroller.live_palette + 3 * c, length);
}

// Carries out command byte `b`; false when `b` is a character.
bool carry_out_command(uint8_t b) {
    switch (b) {
    case command_restart:
        intro_state.scroller.text_position = no_position;
        return true;
    case command_faster:
        // The strip move needs the speed below the strip's size.
        if (intro_state.scroller.scroll_speed + 1 < strip_row_length() * strip_rows())
            ++intro_state.scroller.scroll_speed;
        return true;
    case command_slower:
        if (intro_state.scroller.scroll_speed > 0) --intro_state.scroller.scroll_speed;
        return true;
    case command_push_range: {
        const uint8_t a = read_text_byte(), e = read_text_byte(), d = read_text_byte();
        push_range(a, e, d);
        return true;
    }
    case command_pop_restore:
        pop_range(true);
        return true;
    case command_pop:
        pop_range(false);
        return true;
    case command_copy_colours: {
        const uint8_t a = read_text_byte(), e = read_text_byte(), c = read_text_byte();
        copy_colours(a, e, c);
        return true;
    }
    default:
        return false;
    }
}

// Copies the glyph of `b` into the hidden columns; rows that would come
// from beyond the font sheet are left as they are.
void place_glyph(uint8_t b) {
    intro_state.scroller.pixel_counter = 0;
    const int row_length = strip_row_length();
    const int width = intro_data.glyph_width;
    for (int r = 0; r < strip_rows(); ++r) {
        const long from = long(intro_data.glyph_table[b]) + long(screen_width) * r;
        if (from + width > screen_size) break;
        std::memcpy(intro_state.scroller.scroll_buffer + r * row_length + screen_width, intro_data.font_sheet + from,
                    size_t(width));
    }
}

}  // namespace

int strip_row_length() { return screen_width + intro_data.glyph_width; }

int strip_rows() {
    int rows = intro_data.glyph_height;
    const int fit_buffer = scroll_buffer_size / strip_row_length();
    const int fit_screen = (screen_size - intro_data.scroller_offset) / screen_width;
    if (rows > fit_buffer) rows = fit_buffer;
    if (rows > fit_screen) rows = fit_screen;
    return rows < 0 ? 0 : rows;
}

void reset_scroller() {
    std::memset(intro_state.scroller.scroll_buffer, 0, sizeof intro_state.scroller.scroll_buffer);
    intro_state.scroller.pixel_counter = uint8_t(intro_data.glyph_width);
    intro_state.scroller.text_position = no_position;
    intro_state.scroller.scroll_speed = intro_data.initial_speed;
    if (intro_state.scroller.scroll_speed >= strip_row_length() * strip_rows()) intro_state.scroller.scroll_speed = 0;
    std::memcpy(intro_state.scroller.live_palette, intro_data.palette, palette_size);
    intro_state.scroller.range_count = empty_stack;
}

void scroll_step() {
    const uint8_t due = uint8_t(intro_data.glyph_width - 1);
    if (intro_state.scroller.scroll_speed == 0 || intro_state.scroller.pixel_counter >= due) {
        for (int read = 0; read < max_bytes_per_step; ++read) {
            const uint8_t b = read_text_byte();
            if (carry_out_command(b)) continue;
            place_glyph(b);
            break;
        }
    }
    // One block move, lowest address first: each row takes the first bytes
    // of the row below into its last columns.
    const int used = strip_row_length() * strip_rows();
    const int speed = intro_state.scroller.scroll_speed;
    if (speed > 0 && speed < used)
        std::memmove(intro_state.scroller.scroll_buffer, intro_state.scroller.scroll_buffer + speed,
                     size_t(used - speed));
    intro_state.scroller.pixel_counter = uint8_t(intro_state.scroller.pixel_counter + speed);
}

void cycle_colours() {
    if (stack_empty()) return;
    for (int i = 0; i <= intro_state.scroller.range_count; ++i) {
        Range& r = intro_state.scroller.range_stack[i];
        if (r.delay != 0 && r.countdown != 0) {
            --r.countdown;
            continue;
        }
        r.countdown = r.delay;
        uint8_t* colours = intro_state.scroller.live_palette + r.first_byte;
        uint8_t first[3];
        std::memcpy(first, colours, 3);
        std::memmove(colours, colours + 3, size_t(r.length - 3));
        std::memcpy(colours + r.length - 3, first, 3);
    }
}

void present_frame() {
    pc::calls::wait_retrace_start();
    uint8_t* screen = pc::far_pointer(0xA000, 0);
    const int row_length = strip_row_length();
    for (int r = 0; r < strip_rows(); ++r)
        std::memcpy(screen + intro_data.scroller_offset + screen_width * r,
                    intro_state.scroller.scroll_buffer + r * row_length, screen_width);
    if (stack_empty()) return;
    for (int i = 0; i <= intro_state.scroller.range_count; ++i) {
        const Range& r = intro_state.scroller.range_stack[i];
        write_dac(r.first_colour, intro_state.scroller.live_palette + r.first_byte, r.length);
    }
}

}  // namespace intro
