// The date the machine's DOS and its real-time clock answer: a setting of
// the run (pcrun --date), by default the host's date in real time and a
// fixed one under virtual time, so that runs repeat.
#pragma once

#include "machine/not_for_programs.h"

#include <cstdint>
#include <string>

namespace pc {

struct DosDate {
    uint16_t year = 0;  // 0: not set
    uint8_t month = 0, day = 0;
};

// The date of every run under virtual time that sets none.
constexpr DosDate fixed_dos_date{2026, 12, 24};

// YYYY-MM-DD, a real day from 1980-01-01 to 2099-12-31 (what DOS can keep).
bool parse_dos_date(const std::string& text, DosDate& date);
bool valid_dos_date(const DosDate& date);
// 0 Sunday to 6 Saturday.
uint8_t day_of_week(const DosDate& date);
// Today in the host's local time.
DosDate host_dos_date();

}  // namespace pc
