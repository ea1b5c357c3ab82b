// The machine as programs see it: registers, timing, interrupts, keys.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "machine/internal.h"
#include "machine/pc.h"
#include "machine/rom_font.h"
#include "machine/testing.h"
#include "machine/timebase.h"

namespace {

using pc::testing::Machine;

// Port 3C8h sets the write index and 3C9h takes red, green and blue in turn, moving to the next
// entry after the third byte. Only the low six bits are kept, so FFh reads back as 63 and 64 as 0.
TEST(Dac, WriteAndReadStepTheIndexEveryThirdByteAndKeepSixBits) {
    Machine m;
    m.run([] {
        pc::outb(0x3C8, 10);
        const uint8_t values[6] = {0xFF, 1, 2, 63, 64, 5};
        for (uint8_t v : values) pc::outb(0x3C9, v);
        EXPECT_EQ(pc::inb(0x3C8), 12);  // two entries written
        // The read index has its own port. Reading 3C7h back answers the DAC's state, 3 for
        // reading, and not the index that was written.
        pc::outb(0x3C7, 10);
        EXPECT_EQ(pc::inb(0x3C7), 3);
        uint8_t got[6];
        for (uint8_t& g : got) g = pc::inb(0x3C9);
        const uint8_t want[6] = {63, 1, 2, 63, 0, 5};
        EXPECT_EQ(0, std::memcmp(got, want, 6));
        // An unfinished entry does not change the DAC.
        pc::outb(0x3C8, 20);
        pc::outb(0x3C9, 7);
        // Entry 20 has one of its three bytes by now. Setting a new index drops that byte, which
        // is why red of entry 20 must not be 7 after the run.
        pc::outb(0x3C8, 21);
        return 0;
    });
    EXPECT_NE(m.state().dac.rgb[20][0], 7);
}

// Each register block answers on its own ports, and only there. An index
// past the end of a block selects a register inside it.
TEST(Ports, EachBlockKeepsWhatIsWrittenOnItsPortsAndNothingElseAnswers) {
    // The number of registers in the block is also the distance at which its index wraps round.
    struct IndexedCase {
        const char* block;
        uint16_t index_port, data_port;
        uint8_t index, value, registers;
    };
    const IndexedCase cases[] = {
        {"sequencer", 0x3C4, 0x3C5, 0x02, 0x0A, 8},
        {"graphics controller", 0x3CE, 0x3CF, 0x08, 0x5A, 16},
        {"CRT controller (colour)", 0x3D4, 0x3D5, 0x0C, 0x12, 32},
        {"CRT controller (mono)", 0x3B4, 0x3B5, 0x0D, 0x34, 32},
    };
    Machine m;
    m.run([&] {
        for (const IndexedCase& c : cases) {
            SCOPED_TRACE(c.block);
            pc::outb(c.index_port, c.index);
            pc::outb(c.data_port, c.value);
            EXPECT_EQ(pc::inb(c.index_port), c.index);
            EXPECT_EQ(pc::inb(c.data_port), c.value);
            // One whole block further on must select the same register. For the sequencer 2 + 8 =
            // 10 selects register 2 again, and the index port answers 2, not 10.
            pc::outb(c.index_port, uint8_t(c.index + c.registers));
            EXPECT_EQ(pc::inb(c.index_port), c.index);
            EXPECT_EQ(pc::inb(c.data_port), c.value);
        }
        pc::inb(0x3DA);  // attribute flip-flop to index
        // Port 3C0h takes index and data in turn, so the first write selects register 11h and the
        // second stores 2Ch in it. The read of 3DAh before is needed to know which of the two
        // comes next.
        pc::outb(0x3C0, 0x11);
        pc::outb(0x3C0, 0x2C);
        EXPECT_EQ(pc::inb(0x3C1), 0x2C);
        // The miscellaneous output register is written at 3C2h but read at 3CCh.
        pc::outb(0x3C2, 0x63);
        EXPECT_EQ(pc::inb(0x3CC), 0x63);
        EXPECT_EQ(pc::inb(0x21), 0x00);
        // Only bits 2 to 4 of the keyboard controller's status are compared; the other bits may
        // have either value.
        EXPECT_EQ(pc::inb(0x64) & 0x1C, 0x1C);
        for (uint16_t port : {0x201, 0x3DE, 0x3CD, 0x278, 0x1234}) EXPECT_EQ(pc::inb(port), 0xFF) << port;
        pc::outb(0x1234, 0);  // nothing decodes it
        return 0;
    });
}

// With bit 7 of register 11h set, the CRTC's registers 0-7 keep their
// values but for the line-compare bit of register 7.
TEST(Ports, TheCrtcWriteProtectKeepsItsTimingRegistersButTheLineCompareBit) {
    Machine m;
    m.run([&] {
        // The comma operator keeps the order: the index is written before the data port is used.
        auto crtc = [](uint8_t index, uint8_t value) { pc::outb(0x3D4, index), pc::outb(0x3D5, value); };
        auto crtc_value = [](uint8_t index) { return pc::outb(0x3D4, index), pc::inb(0x3D5); };
        crtc(0x01, 0x4F);
        crtc(0x07, 0x01);
        crtc(0x11, 0x80);
        crtc(0x01, 0x27);
        // Of FFh only bit 4 gets past the protection, so the stored 01h becomes 11h. Register 1
        // keeps 4Fh although 27h was written to it.
        crtc(0x07, 0xFF);
        EXPECT_EQ(crtc_value(0x01), 0x4F);
        EXPECT_EQ(crtc_value(0x07), 0x11);
        // With bit 7 clear again, the same write of 27h takes effect, which shows that the
        // protection caused the refusal and not the register.
        crtc(0x11, 0x00);
        crtc(0x01, 0x27);
        EXPECT_EQ(crtc_value(0x01), 0x27);
        return 0;
    });
}

// Memory and palette are first made wrong on purpose, so that the checks can pass only if setting
// a mode puts them right. The palette is looked at after the run, when mode 3 was the last one
// set.
TEST(VideoMode, SettingAModeClearsItsMemoryAndLoadsThePalette) {
    Machine m;
    m.run([] {
        pc::video_set_mode(0x13);
        std::memset(pc::video_memory(), 9, 64000);
        // Entry 1 is made black here; it has to be blue again at the end.
        pc::outb(0x3C8, 1);
        for (int i = 0; i < 3; ++i) pc::outb(0x3C9, 0);
        pc::video_set_mode(0x13);
        EXPECT_EQ(pc::video_memory()[100], 0);
        EXPECT_EQ(pc::video_get_mode(), 0x13);
        pc::video_set_mode(0x03);
        // Text memory is not cleared to zeros but to blanks in attribute 07h, a character byte
        // followed by its attribute byte.
        EXPECT_EQ(pc::text_memory()[0], ' ');
        EXPECT_EQ(pc::text_memory()[1], 0x07);
        return 0;
    });
    const auto& rgb = m.state().dac.rgb;
    EXPECT_EQ(rgb[1][2], 42);  // blue
    EXPECT_EQ(rgb[20][0], 42);  // brown, through attribute register 6
    // Green is half of red here. With both at 42 the colour would be a dark yellow and not brown.
    EXPECT_EQ(rgb[20][1], 21);
    EXPECT_EQ(rgb[63][0], 63);
}

// 400 lines divided by 8 lines a character give 50 rows. The BIOS data area keeps the number of
// the last row, 49, and the dump has 80 * 50 cells of two bytes, 8000 in all.
TEST(VideoMode, FiftyRowsFromFourHundredLinesAndTheEightByEightFont) {
    Machine m;
    m.run([] {
        pc::video_select_scan_lines(2);
        pc::video_set_mode(3);
        pc::video_load_rom_font_8x8();
        return 0;
    });
    EXPECT_EQ(m.state().bda[pc::bda::last_row], 49);
    EXPECT_EQ(m.state().bda[pc::bda::char_height], 8);
    EXPECT_EQ(m.text_dump().size(), 8000u);
}

// 350 lines give the 8 x 14 font and 25 rows of 14 lines; 1111h in 400
// lines gives 28 rows of it.
TEST(VideoMode, ThreeHundredFiftyLinesAndTheEightByFourteenFont) {
    Machine m;
    m.run([] {
        pc::video_select_scan_lines(1);
        pc::video_set_mode(3);
        return 0;
    });
    EXPECT_EQ(m.state().bda[pc::bda::last_row], 24);
    EXPECT_EQ(m.state().bda[pc::bda::char_height], 14);
    // Font memory has 32 bytes for a character whatever its height, while the ROM font is packed
    // at 14, so the same glyph has a different offset in each.
    EXPECT_EQ(0, std::memcmp(&m.state().font['A' * 32], &pc::rom_font_8x14['A' * 14], 14));
    const auto image = m.screen();
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 350);
    // A second program runs on the same machine and sets lines and mode anew before it loads the
    // font.
    m.run([] {
        pc::video_select_scan_lines(2);
        pc::video_set_mode(3);
        pc::Registers r, out;
        // 400 / 14 leaves 28 whole rows and 8 lines over, so the last row is 27.
        r.ax = 0x1111;
        pc::call_interrupt(0x10, r, out);
        return 0;
    });
    EXPECT_EQ(m.state().bda[pc::bda::last_row], 27);
    EXPECT_EQ(m.state().bda[pc::bda::char_height], 14);
    EXPECT_EQ(0, std::memcmp(&m.state().font['g' * 32], &pc::rom_font_8x14['g' * 14], 14));
}

// Counts the starts of vertical retrace in one second of machine time.
int retrace_starts_per_second(uint8_t mode) {
    int starts = 0;
    Machine m;
    m.run([&] {
        pc::video_set_mode(mode);
        // The second is measured in machine time, so the speed of the host does not change the
        // count.
        uint64_t end = pc::machine_time_ns() + 1'000'000'000;
        // Starting from the bit as it is now keeps a retrace already under way from being counted
        // as a start.
        bool was = pc::inb(0x3DA) & 8;
        // Nothing in this loop but the port read and the clock look can move machine time on, so
        // these calls must do it or the loop would not end.
        while (pc::machine_time_ns() < end) {
            bool now = pc::inb(0x3DA) & 8;
            if (now && !was) ++starts;
            was = now;
        }
        return 0;
    });
    return starts;
}

// The exact rates are about 70.09 and 59.94 frames a second. One second can begin anywhere in a
// frame and so hold one start more or less, hence the tolerance of 1.
TEST(Retrace, FollowsTheMachineClockAtTheModesRefreshRate) {
    EXPECT_NEAR(retrace_starts_per_second(0x13), 70, 1);
    EXPECT_NEAR(retrace_starts_per_second(0x03), 70, 1);
    EXPECT_NEAR(retrace_starts_per_second(0x12), 60, 1);
}

TEST(Retrace, AWaitForTheNextStartEndsAtAStart) {
    Machine m;
    m.run([] {
        for (int i = 0; i < 5; ++i) {
            // This loop leaves a retrace that is already running. Without it the second loop could
            // end at once in the middle of one, not at a start.
            while (pc::inb(0x3DA) & 8) {
            }
            while (!(pc::inb(0x3DA) & 8)) {
            }
            const uint64_t t = pc::machine_time_ns();
            // A frame is 800 dots by 449 lines, and its number changes close to the start of
            // retrace. The 100,000 ns allowed are a little over three scan lines of about 31,777
            // ns.
            const uint64_t frame_start = pc::vga_time_of_dot(pc::frame_number(t) * 800 * 449);
            EXPECT_LT(t - frame_start, 100'000u);
        }
        return 0;
    });
}

TEST(Timebase, FramesStartWhereTheDotClockSaysForHoursOn) {
    // 800 * 449 dots at 25.175 MHz take 14,268,123 ns and a fraction, and 800 * 525 dots take
    // 16,683,217 ns and a fraction. The constants are rounded down.
    EXPECT_EQ(pc::frame_ns_400, 14'268'123u);
    EXPECT_EQ(pc::frame_ns_480, 16'683'217u);
    // The large frame numbers stand for about ten hours at 70 and at 60 frames a second, long
    // enough for a rounding error made in each frame to add up and show.
    const struct { uint64_t frame, lines; } cases[] = {
        {1, 449}, {70, 449}, {1'000'000, 449}, {70 * 3600 * 10, 449}, {1, 525}, {60 * 3600 * 10, 525}};
    for (const auto& c : cases) {
        const uint64_t start = pc::vga_time_of_dot(c.frame * 800 * c.lines);
        // The two functions must agree to the nanosecond: the start time belongs to the frame
        // itself, and one nanosecond earlier still belongs to the one before.
        EXPECT_EQ(pc::frame_number(start, c.lines), c.frame) << c.frame;
        EXPECT_EQ(pc::frame_number(start - 1, c.lines), c.frame - 1) << c.frame;
        // A frame lasts the period rounded down or up, never drifting.
        const uint64_t next = pc::vga_time_of_dot((c.frame + 1) * 800 * c.lines);
        const uint64_t period = c.lines == 449 ? pc::frame_ns_400 : pc::frame_ns_480;
        EXPECT_TRUE(next - start == period || next - start == period + 1) << c.frame;
    }
}

// An interrupt handler takes no arguments, so it shares these variables with the test that
// installs it.
int ticks_seen = 0;
uint32_t old_timer = 0;
// Chaining happens when this drops below zero. From 0 the first tick chains and sets it to 3, the
// next three ticks count it down to 0, and the fifth chains again.
int chain_countdown = 0;
void counting_handler() {
    ++ticks_seen;
    if (--chain_countdown < 0) {
        chain_countdown = 3;
        pc::chain_interrupt(old_timer);
    } else {
        // A tick that is not passed on has to be acknowledged here, or the interrupt controller
        // would hold back the timer interrupts after it. When chaining, that is left to the old
        // handler.
        pc::outb(0x20, 0x20);
    }
}

// What an empty keyboard look waits for in real time, by what the program
// did since its last one (worked out here in machine time).
struct IdleCase {
    const char* name;
    const char* keys;
    void (*between)();     // what the program does between two empty looks
    // The kind of deadline expected: 0 for no_sleep, UINT64_MAX for key_only, and for the others a
    // machine time in nanoseconds.
    enum { no_sleep, next_tick, next_retrace_change, script_wait, near_now, key_only } waits_for;
};

// Looking at the keyboard and the clock leaves time to wait, since the clock moves with the timer
// tick. Reading a faster-changing source brings the deadline nearer, and output or a delay in
// between rules the wait out.
const IdleCase idle_cases[] = {
    {"only keyboard and clock looks", "", [] { uint16_t c; pc::keyboard_peek(c); pc::bios_ticks(); pc::dos_get_time(); },
     IdleCase::next_tick},
    {"INT 16h and INT 1Ah", "", [] { pc::Registers r, out; r.ax = 0x0100; pc::call_interrupt(0x16, r, out);
                                     r.ax = 0; pc::call_interrupt(0x1A, r, out); }, IdleCase::next_tick},
    {"the retrace bit read", "", [] { pc::inb(0x3DA); }, IdleCase::next_retrace_change},
    {"the PIT counter read", "", [] { pc::inb(0x40); }, IdleCase::near_now},
    {"a delay", "", [] { pc::con_delay(1); }, IdleCase::no_sleep},
    {"a port written", "", [] { pc::outb(0x3C8, 0); }, IdleCase::no_sleep},
    {"text written", "", [] { pc::con_write("x"); }, IdleCase::no_sleep},
    {"the key script waiting", "{wait 5}x", [] { uint16_t c; pc::keyboard_peek(c); }, IdleCase::script_wait},
    {"interrupts disabled", "", [] { pc::disable_interrupts(); }, IdleCase::key_only},
};

TEST(Idle, AnEmptyLookWaitsOnlyForWhatCanChangeWhatTheProgramSees) {
    for (const IdleCase& c : idle_cases) {
        SCOPED_TRACE(c.name);
        pc::testing::Options options;
        options.keys = c.keys;
        // A fresh machine for each case, so that what one case did between its looks cannot
        // shorten the wait of the next.
        Machine m(options);
        m.run([&] {
            // The result is not used. This look marks the point from which the program's doings
            // are counted for the second one.
            pc::empty_look_deadline();  // the first empty look
            c.between();
            // Taken before the second look, so that its deadline can be compared with a time that
            // is not later than the look itself.
            const uint64_t now = pc::now_ns();
            const uint64_t at = pc::empty_look_deadline();
            switch (c.waits_for) {
            case IdleCase::no_sleep: EXPECT_EQ(at, 0u); break;
            case IdleCase::next_tick: EXPECT_EQ(at, pc::shared_state->next_irq0_ns); break;
            case IdleCase::next_retrace_change: EXPECT_EQ(at, pc::next_retrace_change(now)); break;
            case IdleCase::script_wait:
                EXPECT_EQ(at, pc::shared_state->script.wait_until_ns);
                EXPECT_GT(at, now);
                break;
            case IdleCase::near_now: EXPECT_GT(at, now); EXPECT_LE(at, now + 1'000); break;
            case IdleCase::key_only: EXPECT_EQ(at, UINT64_MAX); break;
            }
            // UINT64_MAX means that no time is set and is let through as 0. A real deadline may be
            // the next tick itself but not later.
            EXPECT_LT(at == UINT64_MAX ? 0 : at, pc::shared_state->next_irq0_ns + 1) << "never past the next tick";
            // Undoes what the last case did before the program ends; for the others it changes
            // nothing.
            pc::enable_interrupts();
            return 0;
        });
    }
}

TEST(Interrupts, AHookedTimerRunsAtThePitRateAndChainsToTheBios) {
    Machine m;
    uint32_t bios_before = 0, bios_after = 0;
    m.run([&] {
        ticks_seen = 0;
        // Vector and timer divisor are changed with interrupts off, so no tick can arrive when
        // only part of the change is made.
        pc::disable_interrupts();
        // The interrupt table lies at 0000:0000 with four bytes for an entry; entry 8 is the
        // timer's.
        uint32_t* ivt = reinterpret_cast<uint32_t*>(pc::far_pointer(0, 0));
        old_timer = ivt[8];
        ivt[8] = pc::handler_address(counting_handler);
        // The divisor goes in as low byte, then high byte. Both are 42h, which makes 4242h or
        // 16962, about 70.3 ticks a second.
        pc::outb(0x40, 0x42);
        pc::outb(0x40, 0x42);
        pc::enable_interrupts();
        bios_before = pc::bios_ticks();
        pc::con_delay(1000);
        bios_after = pc::bios_ticks();
        pc::disable_interrupts();
        ivt[8] = old_timer;
        // FFFFh brings the timer back to about 18.2 ticks a second, after the old vector is in
        // place again.
        pc::outb(0x40, 0xFF);
        pc::outb(0x40, 0xFF);
        pc::enable_interrupts();
        return 0;
    });
    EXPECT_NEAR(ticks_seen, 70, 1);                    // 1193182 / 16962
    // The BIOS count moves only on the ticks handed on to it: 70.3 / 4 is about 17.6 in the
    // second.
    EXPECT_NEAR(double(bios_after - bios_before), 17.6, 1.0);  // every fourth tick
}

TEST(Interrupts, NothingIsDeliveredWhileInterruptsAreDisabled) {
    Machine m;
    m.run([] {
        uint32_t before = pc::bios_ticks();
        pc::disable_interrupts();
        // 200 ms are more than three ticks of 55 ms, so the count would have to move if anything
        // were delivered.
        pc::bios_wait_us(200'000);
        EXPECT_EQ(pc::bios_ticks(), before);
        pc::enable_interrupts();
        // Ticks that fell due in the meantime may be merged into one pending interrupt, so the
        // test asks for one and not for three.
        EXPECT_GE(pc::bios_ticks(), before + 1);
        return 0;
    });
}

TEST(Clock, TheTimeOfDayStartsAtTheClockGiven) {
    pc::testing::Options o;
    o.clock_h = 9;
    o.clock_m = 5;
    o.clock_s = 7;
    Machine m(o);
    m.run([] {
        pc::DosTime t = pc::dos_get_time();
        EXPECT_EQ(t.hour, 9);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 7);
        // Two seconds of machine time take the clock from 9:05:07 to 9:05:09.
        pc::con_delay(2000);
        EXPECT_EQ(pc::dos_get_time().second, 9);
        return 0;
    });
}

// What DOS (INT 21h function 2Ah) and the real-time clock (INT 1Ah
// function 04h, in BCD) answer for the run's date.
struct DateAnswer {
    uint16_t year;
    uint8_t month, day, weekday;  // weekday 0 Sunday
    uint16_t rtc_cx, rtc_dx;
};

// Must be called by a program inside run. DOS answers the year in CX, month and day in DH and DL,
// and the weekday in AL. The real-time clock uses the same places for BCD digits, so 24 December
// 2026 gives CX 2026h and DX 1224h.
DateAnswer date_answer() {
    DateAnswer a{};
    pc::Registers r, out;
    r.ax = 0x2A00;
    pc::call_interrupt(0x21, r, out);
    a.year = out.cx;
    a.month = pc::high(out.dx);
    a.day = pc::low(out.dx);
    a.weekday = pc::low(out.ax);
    r.ax = 0x0400;
    pc::call_interrupt(0x1A, r, out);
    a.rtc_cx = out.cx;
    a.rtc_dx = out.dx;
    return a;
}

TEST(Clock, DosAndTheRealTimeClockAnswerTheRunsDate) {
    struct Case {
        pc::DosDate date;  // unset: the default under virtual time
        DateAnswer want;
    };
    // The cases take in both ends of the DOS date range, a leap day in a year divisible by 100,
    // and the day after a leap day, where a wrong leap rule would shift the weekday.
    const Case cases[] = {
        {{}, {2026, 12, 24, 4, 0x2026, 0x1224}},
        {{1980, 1, 1}, {1980, 1, 1, 2, 0x1980, 0x0101}},
        {{2000, 2, 29}, {2000, 2, 29, 2, 0x2000, 0x0229}},
        {{2024, 3, 1}, {2024, 3, 1, 5, 0x2024, 0x0301}},
        {{2099, 12, 31}, {2099, 12, 31, 4, 0x2099, 0x1231}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want.year);
        pc::testing::Options o;
        o.date = c.date;
        Machine m(o);
        m.run([&] {
            const DateAnswer a = date_answer();
            EXPECT_EQ(a.year, c.want.year);
            EXPECT_EQ(a.month, c.want.month);
            EXPECT_EQ(a.day, c.want.day);
            EXPECT_EQ(a.weekday, c.want.weekday);
            EXPECT_EQ(a.rtc_cx, c.want.rtc_cx);
            EXPECT_EQ(a.rtc_dx, c.want.rtc_dx);
            return 0;
        });
    }
}

TEST(Clock, InRealTimeTheDateIsTheHosts) {
    pc::testing::Options o;
    o.virtual_time = false;
    // The host's date is taken before and after the run, and the answer has to match one of them.
    const pc::DosDate before = pc::host_dos_date();
    Machine m(o);
    DateAnswer a{};
    m.run([&] {
        a = date_answer();
        return 0;
    });
    const pc::DosDate after = pc::host_dos_date();
    // Midnight may pass between the two looks.
    auto matches = [&](const pc::DosDate& d) { return a.year == d.year && a.month == d.month && a.day == d.day; };
    EXPECT_TRUE(matches(before) || matches(after)) << a.year << "-" << int(a.month) << "-" << int(a.day);
    // The weekday is worked out from the date that was answered, so this check holds on either
    // side of midnight.
    EXPECT_EQ(a.weekday, pc::day_of_week(pc::DosDate{a.year, a.month, a.day}));
}

// A code has the scan code in its high byte and the character in its low byte: 1E61h is key 1Eh
// with 61h, 'a'. Keys without a character, such as F1, have 00h there.
struct ScriptCase {
    const char* script;
    std::vector<uint16_t> codes;
};

class KeyScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScript, TypesItsKeysAsBiosCodes) {
    pc::testing::Options o;
    o.keys = GetParam().script;
    Machine m(o);
    std::vector<uint16_t> got;
    m.run([&] {
        // Reads just as many keys as the case lists, since one more read would have no key left to
        // take.
        for (size_t i = 0; i < GetParam().codes.size(); ++i) got.push_back(pc::keyboard_read());
        return 0;
    });
    EXPECT_EQ(got, GetParam().codes);
}

// Two opening braces type one, and line ends in a script type nothing. Letters given in UTF-8
// arrive as code page 437 characters, so the first one, C3h A5h, becomes 86h. Ctrl-Break shows up
// as the code 0000h, and the script goes on after it.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyScript,
    ::testing::Values(ScriptCase{"aZ1!", {0x1E61, 0x2C5A, 0x0231, 0x0221}},
                      ScriptCase{"{Esc}{Enter}{Space}{Tab}{Backspace}", {0x011B, 0x1C0D, 0x3920, 0x0F09, 0x0E08}},
                      ScriptCase{"{F1}{F10}{Left}{Right}{Up}{Down}", {0x3B00, 0x4400, 0x4B00, 0x4D00, 0x4800, 0x5000}},
                      ScriptCase{"{Home}{End}{PgUp}{PgDn}{KPMinus}{KPPlus}", {0x4700, 0x4F00, 0x4900, 0x5100, 0x4A2D, 0x4E2B}},
                      ScriptCase{"{{;\n\nK", {0x1A7B, 0x273B, 0x254B}},
                      ScriptCase{"\xC3\xA5\xC3\xA4\xC3\xB6\xC3\x84", {0x1A86, 0x2884, 0x2794, 0x288E}},
                      ScriptCase{"{CtrlBreak}x", {0x0000, 0x2D78}}));

TEST(KeyScriptTiming, AWaitHoldsTheScriptForMachineTime) {
    pc::testing::Options o;
    o.keys = "a{wait 500}b";
    Machine m(o);
    m.run([] {
        // Taking the 'a' first makes the measured time begin where the wait begins. The 60 ms
        // allowed are slightly more than one timer tick.
        pc::keyboard_read();
        uint64_t t0 = pc::machine_time_ns();
        pc::keyboard_read();
        EXPECT_NEAR(double(pc::machine_time_ns() - t0), 500e6, 60e6);
        return 0;
    });
}

TEST(KeyScriptTiming, KeysComeOnlyWhenTheProgramLooks) {
    pc::testing::Options o;
    o.keys = "ab";
    Machine m(o);
    m.run([] {
        pc::con_delay(1000);  // no look: nothing typed meanwhile
        uint16_t code;
        // It is the look itself that makes the script type its next key, so the first look after
        // the delay already finds 'a'.
        EXPECT_TRUE(pc::keyboard_peek(code));
        EXPECT_EQ(code, 0x1E61);
        EXPECT_TRUE(pc::keyboard_peek(code));  // the same key, still waiting
        // Peeking left the 'a' in place; this read takes it out, and the next one gets 'b'.
        pc::keyboard_read();
        EXPECT_EQ(pc::keyboard_read(), 0x3062);
        return 0;
    });
}

TEST(KeyBuffer, HoldsFifteenKeysLikeTheBios) {
    Machine m;
    m.run([] {
        for (int i = 0; i < 20; ++i) pc::Registers r, out;
        int stored = 0;
        for (int i = 0; i < 20; ++i) {
            pc::Registers r, out;
            // Function 05h of INT 16h puts the key in CX into the buffer and answers AL 0 if there
            // was room. The buffer has 16 places, but one stays free to tell full from empty, so
            // 15 of the 20 keys fit.
            r.ax = 0x0500;
            r.cx = uint16_t(0x1E61 + i);
            pc::call_interrupt(0x16, r, out);
            if (pc::low(out.ax) == 0) ++stored;
        }
        EXPECT_EQ(stored, 15);
        return 0;
    });
}

TEST(Console, WritesAtTheCursorInTheAttributeAndScrollsInsideTheWindow) {
    Machine m;
    m.run([] {
        pc::con_text_attr(0x1F);
        // The window covers columns 10 to 20 of rows 5 and 6. The third line does not fit in two
        // rows, so "line one" scrolls out and "line two" moves up to row 5.
        pc::con_window(10, 5, 20, 6);
        pc::con_clrscr();
        pc::con_write("line one\r\nline two\r\nthree");
        return 0;
    });
    // Rows and columns count from 1 but string positions from 0, so column 10 is at position 9.
    EXPECT_EQ(m.row_text(5).substr(9, 8), "line two");
    EXPECT_EQ(m.row_text(6).substr(9, 5), "three");
    EXPECT_EQ(m.attr_at(10, 6), 0x1F);
    // Column 9 is just left of the window and must keep its old blank and attribute through
    // clearing and scrolling.
    EXPECT_EQ(m.char_at(9, 5), ' ');
    EXPECT_EQ(m.attr_at(9, 5), 0x07);
}

TEST(Console, LineFeedKeepsTheColumn) {
    Machine m;
    m.run([] {
        pc::con_gotoxy(10, 10);
        // "ab" takes the cursor from column 10 to 12. The line feed changes only the row, so "cd"
        // lands in columns 12 and 13 and leaves the cursor at 14.
        pc::con_write("ab\ncd");
        EXPECT_EQ(pc::con_wherex(), 14);
        EXPECT_EQ(pc::con_wherey(), 11);
        return 0;
    });
    EXPECT_EQ(m.char_at(12, 11), 'c');
}

TEST(Console, CtrlBreakEndsWithCaretCAndTwoFiftyFive) {
    pc::testing::Options o;
    o.keys = "{CtrlBreak}";
    Machine m(o);
    int code = m.run([] {
        pc::con_gotoxy(1, 3);
        // Reading the key ends the program from inside this call, so the lines after it must not
        // be reached and run returns 255.
        pc::con_readkey();
        ADD_FAILURE() << "the program went on";
        return 0;
    });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(m.row_text(3).substr(0, 2), "^C");
}

TEST(Console, ReadLineEchoesAndTakesBackspace) {
    pc::testing::Options o;
    o.keys = "hellp{Backspace}o{Enter}";
    Machine m(o);
    m.run([] {
        char buf[80];
        size_t n = pc::con_readln(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), "hello");
        EXPECT_EQ(pc::con_wherey(), 2);
        return 0;
    });
    // The 'p' was echoed in column 5, taken back, and overwritten by 'o'. The blank after the word
    // shows that nothing is left behind.
    EXPECT_EQ(m.row_text(1).substr(0, 6), "hello ");
}

TEST(Dos, ExitHandlersRunOnEveryWayOut) {
    // Static, so that the exit handler can count in it without capturing anything. It is set to 0
    // below because it outlives one run of the test.
    static int runs;
    runs = 0;
    Machine m;
    EXPECT_EQ(m.run([] {
        pc::dos_at_exit([] { ++runs; });
        // Ends the program with its own number as the exit code, so run returns 100 and not the 0
        // below. The handler registered before it must still run, once.
        pc::runtime_error(100);
        return 0;
    }), 100);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(m.console_output().find("Runtime error 100"), std::string::npos);
}

TEST(Speaker, GatedChannelTwoSetsTheFrequency) {
    Machine m;
    m.run([] {
        pc::con_sound(440);
        EXPECT_EQ(pc::shared_state->speaker_hz_now.load(), 440u);
        pc::con_nosound();
        // A frequency of 0 stands for silence.
        EXPECT_EQ(pc::shared_state->speaker_hz_now.load(), 0u);
        return 0;
    });
}

TEST(SharedMemory, TheMachineHasNoNameAnyoneElseCouldOpen) {
    Machine m;
    const char* fd = std::getenv("PCMACHINE_FD");
    // The variable holds the number of an open descriptor, so the memory can be examined with
    // fstat although it has no path.
    ASSERT_NE(fd, nullptr);
    struct stat st;
    ASSERT_EQ(fstat(std::atoi(fd), &st), 0);
    EXPECT_EQ(st.st_nlink, 0u);            // in no directory
    EXPECT_EQ(st.st_mode & 077, 0u);       // and no access for group or others
}

}  // namespace

namespace {

// The four planes lie interleaved, four bytes for each offset: byte 20 of plane 3 is vram[83].
uint8_t plane(pc::testing::Machine& m, uint16_t offset, int p) { return m.state().vram[offset * 4 + p]; }

TEST(VgaPlanes, WriteModesMapMaskAndBitMaskShapeWhatReachesThePlanes) {
    pc::testing::Machine m;
    m.run([] {
        pc::video_set_mode(0x12);
        // Write mode 0, map mask: only planes 0 and 2.
        pc::outb(0x3C4, 2);
        pc::outb(0x3C5, 0x05);
        pc::vga_write(10, 0xA5);
        // Set/reset on every plane with colour 9 (planes 0 and 3), all planes enabled.
        pc::outb(0x3C5, 0x0F);
        // A word written to 3CEh sends its low byte to the index port and its high byte to the
        // data port, so 0900h puts 09h in register 0.
        pc::outw(0x3CE, 0x0900);
        pc::outw(0x3CE, 0x0F01);
        // With set/reset enabled the value written does not matter. Planes 0 and 3 get FFh, planes
        // 1 and 2 get 00h, which is eight pixels of colour 9.
        pc::vga_write(20, 0x00);
        pc::outw(0x3CE, 0x0001);
        // Bit mask keeps what the latches hold: read first, then change one pixel.
        pc::vga_read(20);
        // Bit mask 80h lets only the leftmost pixel change; the other seven bits come from the
        // latches filled by the read.
        pc::outw(0x3CE, 0x8008);
        pc::outw(0x3CE, 0x0205);  // write mode 2: the value's bits are the colour
        // Colour 6 is planes 1 and 2. Their top bit goes on, giving 80h, and that of planes 0 and
        // 3 goes off, turning FFh into 7Fh.
        pc::vga_write(20, 0x06);
        pc::outw(0x3CE, 0xFF08);
        pc::outw(0x3CE, 0x0005);
        return 0;
    });
    EXPECT_EQ(plane(m, 10, 0), 0xA5);
    EXPECT_EQ(plane(m, 10, 1), 0x00);
    EXPECT_EQ(plane(m, 10, 2), 0xA5);
    EXPECT_EQ(plane(m, 10, 3), 0x00);
    // Pixel 0 of byte 20 became colour 6, the other seven stayed colour 9.
    EXPECT_EQ(plane(m, 20, 0), 0x7F);
    EXPECT_EQ(plane(m, 20, 1), 0x80);
    EXPECT_EQ(plane(m, 20, 2), 0x80);
    EXPECT_EQ(plane(m, 20, 3), 0x7F);
}

TEST(VgaPlanes, ReadModesAndTheLatchCopyOfWriteModeOne) {
    pc::testing::Machine m;
    uint8_t plane2 = 0, compare = 0;
    m.run([&] {
        pc::video_set_mode(0x12);
        pc::outw(0x3CE, 0x0C00);  // set/reset colour 12 (planes 2 and 3)
        pc::outw(0x3CE, 0x0F01);
        pc::outw(0x3CE, 0xF008);  // left four pixels only
        pc::vga_write(5, 0);
        pc::outw(0x3CE, 0x0001);
        pc::outw(0x3CE, 0xFF08);
        pc::outw(0x3CE, 0x0204);  // read map: plane 2
        // Besides answering plane 2, a read loads the latches with all four planes.
        plane2 = pc::vga_read(5);
        pc::outw(0x3CE, 0x0C02);  // colour compare 12, all planes count
        pc::outw(0x3CE, 0x0805);  // read mode 1
        // In read mode 1 the answer has a bit set for each pixel of the compared colour: the left
        // four pixels are colour 12, so F0h.
        compare = pc::vga_read(5);
        pc::outw(0x3CE, 0x0105);  // write mode 1: the latches go back out
        // The 00h is not stored. Byte 6 receives the latches from the last read, which was of byte
        // 5, so no other read may come between.
        pc::vga_write(6, 0x00);
        pc::outw(0x3CE, 0x0005);
        return 0;
    });
    EXPECT_EQ(plane2, 0xF0);
    EXPECT_EQ(compare, 0xF0);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(plane(m, 6, p), plane(m, 5, p));
}

TEST(VgaPlanes, ChainFourIsTheLinearViewOfModeThirteen) {
    pc::testing::Machine m;
    m.run([] {
        pc::video_set_mode(0x13);
        // In mode 13h a byte is a pixel: 321 is the second pixel of the second row.
        pc::vga_write(321, 77);
        EXPECT_EQ(pc::video_memory()[321], 77);
        EXPECT_EQ(pc::vga_read(321), 77);
        return 0;
    });
}

}  // namespace

#include "machine/hooks.h"

namespace {

TEST(Hooks, TestsCanStandInForHardwareTheMachineLacks) {
    pc::testing::Machine m;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    pc::port_write_watch = [&](uint16_t port, uint8_t v) { writes.push_back({port, v}); };
    // Returning false leaves the port to the machine, so 3DFh still reads FFh; returning true
    // makes v the answer.
    pc::port_read_answer = [](uint16_t port, uint8_t& v) {
        if (port != 0x3DE) return false;
        v = 0x5A;
        return true;
    };
    // The registers are changed in place and come back to the caller as the result. All calls but
    // INT 10h with AX 4F00h are passed over by returning false.
    pc::interrupt_answer = [](uint8_t n, pc::Registers& r, uint16_t&) {
        if (n != 0x10 || r.ax != 0x4F00) return false;
        r.ax = 0x004F;
        return true;
    };
    m.run([] {
        pc::outb(0x3DE, 0x1A);
        EXPECT_EQ(pc::inb(0x3DE), 0x5A);
        EXPECT_EQ(pc::inb(0x3DF), 0xFF);
        pc::Registers in, out;
        in.ax = 0x4F00;
        pc::call_interrupt(0x10, in, out);
        EXPECT_EQ(out.ax, 0x004F);
        // The video BIOS area keeps what a test puts there.
        std::memcpy(pc::far_pointer(0xC000, 0x7D), "VGA=", 4);
        EXPECT_EQ(std::memcmp(pc::far_pointer(0xC000, 0x7D), "VGA=", 4), 0);
        return 0;
    });
    // The program writes to a port once, so one entry is all the watch may have seen.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].first, 0x3DE);
}

}  // namespace
