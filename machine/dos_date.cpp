/*
 * Makes a DOS date from text or from the host's clock and works out the weekday of a date. Both
 * sources go through valid_dos_date before a date is handed out. The weekday is computed without a
 * check, so its month must be from 1 to 12.
 */
#include "machine/dos_date.h"

#include <ctime>

namespace pc {

namespace {

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr uint8_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : days[month - 1];
}

// Digits only, exactly `count` of them, from `at`.
bool read_number(const std::string& text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

bool valid_dos_date(const DosDate& d) {
    // The month is proved to be 1 to 12 before days_in_month uses it as an index.
    return d.year >= 1980 && d.year <= 2099 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= days_in_month(d.year, d.month);
}

bool parse_dos_date(const std::string& text, DosDate& date) {
    int year, month, day;
    // The length is tested first, so that positions 4 and 7 exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!read_number(text, 0, 4, year) || !read_number(text, 5, 2, month) || !read_number(text, 8, 2, day))
        return false;
    const DosDate d{uint16_t(year), uint8_t(month), uint8_t(day)};
    if (!valid_dos_date(d)) return false;
    date = d;
    return true;
}

uint8_t day_of_week(const DosDate& d) {
    // Sakamoto's method: month offsets of a year that starts in March.
    static constexpr uint8_t offset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, which puts the leap day last. For
    // 2026-12-24: 2026 + 506 - 20 + 5 + 4 + 24 = 2545, and 2545 % 7 is 4, a Thursday.
    const int y = d.year - (d.month < 3);
    return uint8_t((y + y / 4 - y / 100 + y / 400 + offset[d.month - 1] + d.day) % 7);
}

DosDate host_dos_date() {
    const std::time_t t = std::time(nullptr);
    std::tm local;
    localtime_r(&t, &local);
    const DosDate d{uint16_t(local.tm_year + 1900), uint8_t(local.tm_mon + 1), uint8_t(local.tm_mday)};
    // A host clock outside 1980 to 2099 gives the fixed date instead.
    return valid_dos_date(d) ? d : fixed_dos_date;
}

}  // namespace pc
