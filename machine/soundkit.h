// The sound kit: a music library in the machine, as the BIOS is. A program
// loads a driver file for its card, loads a module from an open DOS file
// and starts it; from then on the host plays the music by itself, in
// machine time, also while child programs run, until the program stops it
// or releases the driver.
//
// Driver files: the identification string `sound_driver_id` (21 bytes, its
// last one 1Ah), then one byte, the card the driver is for (SoundCardType
// of machine/state.h), then the card's name, 0-terminated.
//
// Modules: ProTracker MOD (4 to 32 channels), Scream Tracker S3M, Fast
// Tracker XM and Impulse Tracker IT, at most music_capacity bytes. The kit
// checks a module's signature and that its parts are all there; the host
// plays it with libopenmpt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr char sound_driver_id[] = "gL0MbA! sound driver\x1A";
constexpr size_t sound_driver_id_length = sizeof sound_driver_id - 1;
constexpr size_t module_header_size = 158;

// The kit's module header, as snd_load_module fills it (byte offsets).
namespace module_header_field {
constexpr size_t title = 0;           // 32 bytes, 0-padded
constexpr size_t format = 32;         // 1 MOD, 2 S3M, 3 XM, 4 IT
constexpr size_t channel_count = 34;  // 16 bits, little-endian
constexpr size_t order_count = 36;    // 16 bits
constexpr size_t pattern_count = 38;  // 16 bits
constexpr size_t sample_count = 40;   // 16 bits: samples or instruments
constexpr size_t channel_table = 82;  // 32 bytes: the channel's number (0-based), FFh when unused
}  // namespace module_header_field

// Driver results: 0 ok, 1-3 autodetection failures, 4 DMA channel not
// supported, 6 no response, 7 memory blocks destroyed, 8/9 out of memory,
// 10 bad identification, 11 read failure, 12 MVSOUND.SYS not loaded.
// `base` FFFFh, `irq` FFh and `dma` FFh ask the kit to detect the value; it
// writes what it found back. The kit looks for the card as a driver would:
// a card that its driver does not drive, or given settings that are not the
// card's, give 6; a detected value that the set-up menus do not offer gives
// 1, 2 or 3; DMA 5 for a card with only 8-bit channels gives 4. The Pro
// Audio Spectrum's driver takes every setting from MVSOUND.SYS (12 when it
// is not loaded).
uint16_t snd_load_driver(const char* file, uint32_t offset, uint16_t a45, uint16_t a4096, uint16_t& base,
                         uint8_t& irq, uint8_t& dma);
void snd_release_driver();  // also stops the music; harmless without a driver
bool snd_ems_present();
// Module results: 0 ok, 1 corrupt, 3 bad format ID string, 4 too large.
// Reads from `dos_handle` at `offset` itself; `ems_flag` 1 asks for EMS
// (there is none: the kit sets it to 0). Fills `module_header` (158 bytes).
uint16_t snd_load_module(uint16_t dos_handle, uint32_t offset, uint16_t& ems_flag, uint8_t* module_header);
// The check snd_load_module makes of the module of `size` bytes at `m`: a
// known signature (else 3) and every part that its header announces inside
// the file (else 1). Fills `header` (module_header_size bytes) on success.
uint16_t check_module(const uint8_t* m, uint32_t size, uint8_t* header);
void snd_open_mixer(uint8_t channels, uint8_t mode);
void snd_play_module();
void snd_stop_module();
void snd_close_mixer();
void snd_release_module();

// Whether the music plays now, as the program's side of the kit knows it.
bool snd_music_playing();

}  // namespace pc
