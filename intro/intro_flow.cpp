// The main sequence of the intro.
#include "intro/intro_flow.h"

#include <cstring>

#include "intro/intro_block.h"
#include "intro/intro_state.h"
#include "intro/scroller.h"
#include "machine/pc.h"

namespace intro {

namespace {

constexpr uint8_t mode_graphics = 0x13, mode_text = 0x03;

// The mode number alone in AX leaves AH 0, which selects the BIOS call that sets the mode.
void set_mode(uint8_t mode) {
    pc::Registers in, out;
    in.ax = mode;
    pc::call_interrupt(0x10, in, out);
}

// Function 01h only looks: the zero flag is clear when a key waits, and the key stays in the BIOS
// buffer until take_key.
bool key_waiting() {
    pc::Registers in, out;
    in.ax = 0x0100;
    return (pc::call_interrupt(0x16, in, out) & pc::flag_zero) == 0;
}

// Function 00h waits when there is no key, so this is called only after key_waiting has answered
// true.
void take_key() {
    pc::Registers in, out;
    in.ax = 0x0000;
    pc::call_interrupt(0x16, in, out);
}

// The length counts bytes, two a cell, so 160 shows just the top row. It is limited here as well
// because play_intro takes `intro_data` as it stands.
void show_end_screen() {
    const int length = intro_data.end_screen_length < end_screen_size ? intro_data.end_screen_length : end_screen_size;
    std::memcpy(pc::far_pointer(0xB800, 0), intro_data.end_screen, size_t(length));
}

void print_line_feed_text() {
    pc::Registers in, out;
    in.ax = 0x0900;
    in.ds = intro_state.buffers.segment;
    in.dx = intro_state.buffers.line_feed_text;
    pc::call_interrupt(0x21, in, out);
}

// Said in text mode, as the program was started; nothing else changes.
void print_refusal(const char* problem, bool carries_something) {
    char message[256];
    size_t at = 0;
    auto add = [&](const char* text) {
        // One byte is always kept free for the "$" that ends the message for DOS; longer text is
        // cut.
        for (size_t i = 0; text[i] && at + 1 < sizeof message; ++i) message[at++] = text[i];
    };
    add("This program ");
    add(problem);
    add(carries_something ? ".\r\nMake the intro again with mkintro.\r\n"
                          : "; mkintro makes one (mkintro DIR OUTPUT).\r\n");
    message[at] = '$';
    pc::dos_print(message);
}

}  // namespace

uint8_t* buffer_at(uint16_t offset) { return pc::far_pointer(intro_state.buffers.segment, offset); }

// Lays four buffers end to end at offsets 0, 768, 1536 and 2304. The 2,355 bytes are rounded up to
// 148 paragraphs of 16, the unit DOS allocates in.
bool set_up_buffers() {
    intro_state.buffers.fade_a = 0;
    intro_state.buffers.fade_b = palette_size;
    intro_state.buffers.palette = 2 * palette_size;
    intro_state.buffers.line_feed_text = 3 * palette_size;
    const int bytes = 3 * palette_size + line_feed_text_size + 1;
    pc::Registers in, out;
    in.ax = 0x4800;
    in.bx = uint16_t((bytes + 15) / 16);
    // On failure no segment is stored, so there is nothing to release.
    if (pc::call_interrupt(0x21, in, out) & pc::flag_carry) return false;
    intro_state.buffers.segment = out.ax;
    std::memcpy(buffer_at(intro_state.buffers.palette), intro_data.palette, palette_size);
    uint8_t* text = buffer_at(intro_state.buffers.line_feed_text);
    std::memcpy(text, intro_data.line_feed_text, line_feed_text_size);
    text[line_feed_text_size] = '$';  // DOS stops here even if the text lacks its own end
    return true;
}

void release_buffers() {
    pc::Registers in, out;
    in.ax = 0x4900;
    in.es = intro_state.buffers.segment;
    pc::call_interrupt(0x21, in, out);
}

// `first` and `count` are in colours of three bytes each, so 256 colours take a whole 768-byte
// buffer.
void load_dac(uint16_t buffer_offset, uint16_t first, uint16_t count) {
    pc::Registers in, out;
    in.ax = 0x1012;
    in.bx = first;
    in.cx = count;
    in.es = intro_state.buffers.segment;
    in.dx = buffer_offset;
    pc::call_interrupt(0x10, in, out);
}

void read_dac(uint16_t buffer_offset, uint16_t first, uint16_t count) {
    pc::Registers in, out;
    in.ax = 0x1017;
    in.bx = first;
    in.cx = count;
    in.es = intro_state.buffers.segment;
    in.dx = buffer_offset;
    pc::call_interrupt(0x10, in, out);
}

// The picture, font and other large parts are used straight from the carried bytes, so those have
// to stay in place for the whole run.
int run_intro() {
    const pc::CarriedData carried = pc::carried_data();
    if (const char* problem = read_intro_block(carried.bytes, carried.size, intro_data)) {
        print_refusal(problem, carried.size != 0);
        return 1;
    }
    return play_intro();
}

int play_intro() {
    // This must come before set_up_buffers, which stores its segment and offsets in the same
    // record.
    reset_intro_state();
    if (!set_up_buffers()) return 0;  // nothing shown: DOS had no memory for the DAC buffers
    start_effect();
    set_mode(mode_graphics);
    install_key_filter();
    reset_scroller();
    show_effect();
    while (true) {
        scroll_step();
        cycle_colours();
        present_frame();
        if (key_waiting()) break;
    }
    // Takes the key that ended the loop out of the BIOS buffer, where the next program to read a
    // key would find it.
    take_key();
    // The old handler has to be back before the program ends, or interrupt 09h would lead into
    // memory no longer its own.
    remove_key_filter();
    exit_effect();
    set_mode(mode_text);
    show_end_screen();
    print_line_feed_text();
    // The buffers go last, since the exit fade and the line-feed text both use them.
    release_buffers();
    return 0;
}

}  // namespace intro
