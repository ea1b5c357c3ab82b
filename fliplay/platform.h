// The thin layer of DOS, BIOS and VGA services that the player is built on:
// the programs' shared calls (machine/dos_calls.h) and the player's files.
// Every DOS and BIOS call goes through call_interrupt; names and buffers
// that DOS reads or fills live in the process's conventional memory and are
// passed to it as segment and offset.
#pragma once

#include <cstdint>

#include "machine/dos_calls.h"
#include "machine/pc.h"

namespace fli {

// A place in conventional memory as DOS takes it.
struct FarAddress {
    uint16_t segment;
    uint16_t offset;
};
inline uint8_t* host_pointer(FarAddress address) { return pc::far_pointer(address.segment, address.offset); }

// DOS memory (function 48h), BIOS video modes and the keyboard buffer.
using pc::calls::allocate_paragraphs;
using pc::calls::get_video_mode;
using pc::calls::set_video_mode;

// DOS files. open_file gives handle 0 on failure; seek_file gives the new
// position, or -1 on failure.
uint16_t open_file(FarAddress name);
uint16_t read_file(uint16_t handle, FarAddress destination, uint16_t count, bool& failed);
int32_t seek_file(uint16_t handle, uint8_t method, int32_t offset);
void close_file(uint16_t handle);
constexpr uint8_t seek_from_start = 0;
constexpr uint8_t seek_from_current = 1;

// Reads `count` bytes in pieces of at most 49152, moving the destination on
// by each piece; stops at a DOS error or a short piece. Returns the bytes
// read in all; a count of 0 or less reads nothing.
int32_t block_read(uint16_t handle, FarAddress destination, int32_t count);

// The key waiting in the BIOS keyboard buffer, taken out of it, or 0.
using pc::calls::poll_key;
constexpr uint16_t key_esc = 0x011B;
constexpr uint16_t key_space = 0x3920;

// VGA: a colour of the DAC, and waiting until the beam is in its retrace.
using pc::calls::set_colour;
using pc::calls::wait_retrace;

// Standard output as a C runtime offers it ("\n" ends a line).
void print(const char* text);
// Prints `format` with `name` as its one "%s" argument.
void print_named(const char* format, const char* name);

}  // namespace fli
