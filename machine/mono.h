// What the monochrome adapter and the Hercules card share: the 6845 at
// 3B4h/3B5h, mode control 3B8h, the status port's timing (a line of
// 18.432 kHz, 370 lines a frame, the first 16 of them vertical sync) and
// the green monitor.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>

#include "machine/monitor.h"
#include "machine/port_table.h"

namespace pc {

constexpr uint64_t mono_line_ns = 54'253;
constexpr uint64_t mono_frame_lines = 370;
constexpr uint64_t mono_sync_lines = 16;

extern const Rgb mono_off, mono_normal, mono_intense;

// 3BAh: bit 0 horizontal retrace; with `vertical_sync_bit` (Hercules) bit 7
// high but during vertical sync.
uint8_t mono_status(bool vertical_sync_bit);
void mono_text_colours(const SharedState& s, Rgb colour[16]);
bool mono_text_view(const SharedState& s, uint64_t time_ns, Frame& f);
void register_mono_ports(PortRead status);
bool mono_knows(uint8_t mode);
void mono_mode_set(uint8_t mode);

}  // namespace pc
