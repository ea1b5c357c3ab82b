// The DOS, BIOS and VGA services that the programs share, each one call
// as a program of the time makes it: every DOS and BIOS service goes through
// call_interrupt, so a test that hooks an interrupt sees it; the colour
// table and the retrace bit are the VGA's ports.
#pragma once

#include <cstdint>

#include "machine/pc.h"

namespace pc::calls {

// ---------------------------------------------------------------- BIOS video (int 10h)
inline uint8_t get_video_mode() {  // 0Fh
    Registers in, out;
    in.ax = 0x0F00;
    call_interrupt(0x10, in, out);
    return low(out.ax);
}

inline void set_video_mode(uint8_t mode) {  // 00h
    Registers in, out;
    in.ax = mode;
    call_interrupt(0x10, in, out);
}

// 1012h and 1017h: `count` DAC registers from `first`, three bytes each, to
// and from the buffer at segment:offset.
inline void dac_block(uint16_t function, uint16_t segment, uint16_t offset, uint16_t first, uint16_t count) {
    Registers in, out;
    in.ax = function;
    in.bx = first;
    in.cx = count;
    in.es = segment;
    in.dx = offset;
    call_interrupt(0x10, in, out);
}
inline void load_dac_block(uint16_t segment, uint16_t offset, uint16_t first, uint16_t count) {
    dac_block(0x1012, segment, offset, first, count);
}
inline void read_dac_block(uint16_t segment, uint16_t offset, uint16_t first, uint16_t count) {
    dac_block(0x1017, segment, offset, first, count);
}

// ---------------------------------------------------------------- BIOS keyboard (int 16h)
// 01h: true and the key's code when one waits; it stays in the buffer.
inline bool peek_key(uint16_t& code) {
    Registers in, out;
    in.ax = 0x0100;
    if (call_interrupt(0x16, in, out) & flag_zero) return false;
    code = out.ax;
    return true;
}

inline bool key_waiting() {
    uint16_t code;
    return peek_key(code);
}

inline uint16_t take_key() {  // 00h: waits; scan code high, character low
    Registers in, out;
    in.ax = 0x0000;
    call_interrupt(0x16, in, out);
    return out.ax;
}

// The key waiting in the buffer, taken out of it, or 0 when none waits.
inline uint16_t poll_key() { return key_waiting() ? take_key() : 0; }

// ---------------------------------------------------------------- DOS (int 21h)
// 48h: true and the segment of a block of `paragraphs` 16-byte paragraphs,
// or false when DOS has none.
inline bool allocate_paragraphs(uint16_t paragraphs, uint16_t& segment) {
    Registers in, out;
    in.ax = 0x4800;
    in.bx = paragraphs;
    if (call_interrupt(0x21, in, out) & flag_carry) return false;
    segment = out.ax;
    return true;
}

inline void free_paragraphs(uint16_t segment) {  // 49h
    Registers in, out;
    in.ax = 0x4900;
    in.es = segment;
    call_interrupt(0x21, in, out);
}

// 35h and 25h: a vector as a far pointer, segment << 16 | offset.
inline uint32_t read_vector(uint8_t number) {
    Registers in, out;
    in.ax = word(0x35, number);
    call_interrupt(0x21, in, out);
    return uint32_t(out.es) << 16 | out.bx;
}

inline void write_vector(uint8_t number, uint32_t address) {
    Registers in, out;
    in.ax = word(0x25, number);
    in.ds = uint16_t(address >> 16);
    in.dx = uint16_t(address);
    call_interrupt(0x21, in, out);
}

// 09h: the text at segment:offset up to its "$".
inline void print_dollar_text(uint16_t segment, uint16_t offset) {
    Registers in, out;
    in.ax = 0x0900;
    in.ds = segment;
    in.dx = offset;
    call_interrupt(0x21, in, out);
}

// ---------------------------------------------------------------- VGA colour table and retrace
constexpr uint16_t dac_read_index = 0x3C7;
constexpr uint16_t dac_write_index = 0x3C8;
constexpr uint16_t dac_data = 0x3C9;
constexpr uint16_t input_status = 0x3DA;
constexpr uint8_t vertical_retrace = 0x08;

// `count` colours from `first`, three bytes (red, green, blue) each.
inline void write_colours(uint8_t first, const uint8_t* rgb, int count) {
    outb(dac_write_index, first);
    for (int i = 0; i < count * 3; ++i) outb(dac_data, rgb[i]);
}

inline void read_colours(uint8_t first, uint8_t* rgb, int count) {
    outb(dac_read_index, first);
    for (int i = 0; i < count * 3; ++i) rgb[i] = inb(dac_data);
}

inline void set_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    const uint8_t rgb[3] = {red, green, blue};
    write_colours(index, rgb, 1);
}

// Returns once the beam is in its vertical retrace (at once when it is).
inline void wait_retrace() {
    while (!(inb(input_status) & vertical_retrace)) {
    }
}

// Lets a retrace already in progress pass, then catches the start of the next.
inline void wait_retrace_start() {
    while (inb(input_status) & vertical_retrace) {
    }
    wait_retrace();
}

}  // namespace pc::calls
