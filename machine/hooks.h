// Stand-ins for hardware the machine does not have, for tests: a watch on
// port writes, answers for port reads, and a software interrupt service in
// place of the machine's own (a VESA BIOS, say). Unset, they cost nothing.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <functional>

#include "machine/pc.h"

namespace pc {

// Called after every outb with the port and the value.
extern std::function<void(uint16_t port, uint8_t value)> port_write_watch;
// Asked before every inb; returns true when it answered in `value`.
extern std::function<bool(uint16_t port, uint8_t& value)> port_read_answer;
// Asked before the machine's own service of a software interrupt; returns
// true when it served it (registers in `r`, flags in `flags`).
extern std::function<bool(uint8_t number, Registers& r, uint16_t& flags)> interrupt_answer;

}  // namespace pc
