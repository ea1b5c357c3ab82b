// The calculator on an in-process machine: wrong results, floating-point
// faults, input that is not a calculation, the screens and the jingle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/pentcalc.h"
#include "calc/screens.h"
#include "machine/pc.h"
#include "machine/testing.h"

namespace {

struct Outcome {
    int code;
    std::string output;  // standard output and error, with the input's echo
};

// One whole run: a key for the title, the typed input, a key for the end.
Outcome calculate(const std::string& typed) {
    pc::testing::Options options;
    options.keys = "x" + typed + "x";
    pc::testing::Machine m(options);
    Outcome o;
    o.code = m.run([] { return calc::run_pentcalc(); });
    o.output = m.console_output();
    return o;
}

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct ResultCase {
    const char* typed;
    const char* line;  // the output after the echoed input
};

const ResultCase result_cases[] = {
    {"1+1{Enter}", "\r\ntHaT iZ->     0.00\r\n"},
    {"1 + 1{Enter}", "\r\ntHaT iZ->     0.00\r\n"},
    {"5-3{Enter}", "\r\nTh\x92T iZ->     4.00\r\n"},
    {"2*3{Enter}", "\r\ntH\x92T iZ->     3.00\r\n"},
    {"6/2{Enter}", "\r\naaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ-->     9.00\r\n"},
    // Only + has the blank flag: it shows when the digits fill the width.
    {"12345+2{Enter}", "\r\ntHaT iZ->  12345.00\r\n"},
    {"12347-4{Enter}", "\r\nTh\x92T iZ-> 12345.00\r\n"},
    {"-3+-5{Enter}", "\r\ntHaT iZ->   -10.00\r\n"},
    {"-1234567+2{Enter}", "\r\ntHaT iZ-> -1234567.00\r\n"},
    {"1-10{Enter}", "\r\nTh\x92T iZ->    -7.00\r\n"},
    {"-4*3{Enter}", "\r\ntH\x92T iZ->    -6.00\r\n"},
    {"1/-3{Enter}", "\r\naaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ-->    -1.00\r\n"},
    // The numbers are singles: 16777217 is stored as 16777216 ...
    {"16777217+2{Enter}", "\r\ntHaT iZ->  16777216.00\r\n"},
    // ... and the arithmetic is extended: 16777216 + 1 - 2 loses nothing.
    {"16777216+1{Enter}", "\r\ntHaT iZ->  16777215.00\r\n"},
    {"2.5e1*4{Enter}", "\r\ntH\x92T iZ->    50.00\r\n"},
    // The three items on lines of their own, and blank lines before them.
    {"1{Enter}+{Enter}1{Enter}", "\r\ntHaT iZ->     0.00\r\n"},
    {"{Enter}  {Enter}7 {Enter}  /{Enter}{Enter}7{Enter}", "\r\naaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ-->     3.00\r\n"},
    // What follows the second number is not looked at.
    {"2*3 and more{Enter}", "\r\ntH\x92T iZ->     3.00\r\n"},
    // Too small for a single is only an underflow: it is read as 0.
    {"1e-50+1{Enter}", "\r\ntHaT iZ->    -1.00\r\n"},
};

TEST(WrongResults, EachOperatorHasItsOwnMistakeAndFormat) {
    for (const ResultCase& c : result_cases) {
        Outcome o = calculate(c.typed);
        EXPECT_EQ(o.code, 0) << c.typed;
        EXPECT_TRUE(ends_with(o.output, c.line)) << c.typed << " gave\n" << o.output;
    }
}

TEST(WrongResults, AnotherOperatorGetsTheMessageWithoutALineEnd) {
    for (const char* typed : {"2x3{Enter}", "2 x 3{Enter}", "4%2{Enter}", "1 2 3{Enter}"}) {
        Outcome o = calculate(typed);
        EXPECT_EQ(o.code, 0) << typed;
        EXPECT_TRUE(ends_with(o.output, "\r\nbeep, wRoNG cHaR PuNkAZZhmUtThErfUkkEr!!")) << typed << "\n"
                                                                                       << o.output;
    }
}

struct FaultCase {
    const char* typed;
    const char* kind;
};

const FaultCase fault_cases[] = {
    {"5/0{Enter}", "Divide by 0"},
    {"-5/0{Enter}", "Divide by 0"},
    {"0/0{Enter}", "Domain"},
    // Too large for a single: the overflow comes as the first number is
    // stored, before the rest of the calculation is typed.
    {"1e39{Enter}", "Overflow"},
    {"1+1e39{Enter}", "Overflow"},
    {"-4e38*1{Enter}", "Overflow"},
    {"1e5000+1{Enter}", "Overflow"},
    // A denormal single is read without a fault; loading it is one.
    {"1e-40+1{Enter}", "Denormal"},
    {"1+1e-40{Enter}", "Denormal"},
    {"1e-40/0{Enter}", "Denormal"},  // loaded before anything is divided
};

TEST(FloatingPointFaults, EndTheProgramWithTheirKindAndStatus3WithoutAKeyWait) {
    for (const FaultCase& c : fault_cases) {
        pc::testing::Options options;
        options.keys = std::string("x") + c.typed + "x";
        pc::testing::Machine m(options);
        int code = m.run([] { return calc::run_pentcalc(); });
        EXPECT_EQ(code, 3) << c.typed;
        // The last key of the script was never asked for.
        EXPECT_LT(m.state().script.position, m.state().script.length) << c.typed;
        std::string report = std::string("Floating point error: ") + c.kind +
                             ".\r\nAbnormal program termination\r\n";
        EXPECT_TRUE(ends_with(m.console_output(), report)) << c.typed << " gave\n" << m.console_output();
    }
}

TEST(FloatingPointFaults, LargeResultsOfTwoSinglesFitADouble) {
    Outcome o = calculate("3e38*3e38{Enter}");
    EXPECT_EQ(o.code, 0);
    size_t at = o.output.find("tH\x92T iZ-> 4");
    ASSERT_NE(at, std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(".00\r\n", at), at + 10 + 77) << o.output;  // 77 digits before the point
}

TEST(NoCalculation, GetsAMessageAndTheKeyWaitButNoResult) {
    for (const char* typed : {"abc{Enter}", "1+x{Enter}", "*1{Enter}", "2e{Enter}", "1.e+*3{Enter}", ".+1{Enter}"}) {
        Outcome o = calculate(typed);
        EXPECT_EQ(o.code, 1) << typed;
        EXPECT_NE(o.output.find("dAt aIn'T nO cAlCuLaShUn!"), std::string::npos) << typed << "\n" << o.output;
        EXPECT_EQ(o.output.find("iZ->"), std::string::npos) << typed;
        EXPECT_EQ(o.output.find("wRoNG cHaR"), std::string::npos) << typed;
    }
}

TEST(NoCalculation, AnOverlongNumberIsNotReadIntoAnything) {
    Outcome o = calculate(std::string(120, '9') + "+1{Enter}");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.output.find("iZ->"), std::string::npos);
}

TEST(Screens, TitleAndCreditStandWhereAndInTheColoursTheyShould) {
    pc::testing::Options options;
    options.keys = "x";
    pc::testing::Machine m(options);
    m.run([] { calc::show_title(); return 0; });
    const std::string title = "WeLcOme t0 tHe oFFiCiAl -gL0MbA- pEntiUm-sImUlaToR!";
    EXPECT_EQ(m.row_text(6).substr(9, title.size()), title);
    EXPECT_EQ(m.row_text(6).substr(0, 9), std::string(9, ' '));
    EXPECT_EQ(m.attr_at(10, 6) & 0x0F, 2);
    EXPECT_EQ(m.row_text(7).substr(0, 14), std::string(14, ' '));
    EXPECT_NE(m.char_at(15, 7), ' ');
    EXPECT_EQ(m.attr_at(15, 7) & 0x0F, 6);
}

TEST(Screens, PromptStandsOnRow12AndTheExampleOnRow13) {
    pc::testing::Machine m;
    int column = 0, row = 0;
    uint16_t shape = 0;
    m.run([&] {
        calc::show_prompt();
        column = pc::con_wherex();
        row = pc::con_wherey();
        shape = pc::video_cursor_shape();
        return 0;
    });
    const std::string prompt = "iNPuTh NuMbAh'#1 , (x,-,* oR /) aNd mUtHHaPhUkkIn nUmBa #2: ";
    const std::string example = " iTs liKE dIZ ----> 1+1 .";
    EXPECT_EQ(m.row_text(12), std::string(9, ' ') + prompt + std::string(80 - 9 - prompt.size(), ' '));
    EXPECT_EQ(m.row_text(13), std::string(19, ' ') + example + std::string(80 - 19 - example.size(), ' '));
    EXPECT_EQ(m.row_text(10), std::string(80, ' '));
    EXPECT_EQ(m.row_text(11), std::string(80, ' '));
    EXPECT_EQ(m.attr_at(10, 12) & 0x0F, 3);
    EXPECT_EQ(m.attr_at(21, 13) & 0x0F, 3);
    // The line end on standard output starts the line below at column 1.
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 14);
    EXPECT_EQ(shape, calc::normal_cursor);
}

TEST(Screens, TheInputIsEchoedBelowThePromptAndTheResultFollows) {
    pc::testing::Options options;
    options.keys = "x6/2{Enter}x";
    pc::testing::Machine m(options);
    m.run([] { return calc::run_pentcalc(); });
    EXPECT_EQ(m.row_text(14).substr(0, 4), "6/2 ");
    EXPECT_EQ(m.row_text(16).substr(0, 52), "aaaaaAaaaAAnD... dA mAgIkk NumBa iiiiiZ-->     9.00 ");
}

struct Heard {
    uint32_t hz;
    uint64_t ms;  // how long it sounded
};

TEST(Sound, JingleAndTitleTonesSoundForTheirTimes) {
    pc::testing::Options options;
    options.keys = "x";
    pc::testing::Machine m(options);
    m.state().record_audio = 1;
    m.run([] {
        calc::play_jingle();
        calc::show_title();
        return 0;
    });
    std::vector<pc::AudioEvent> events;
    pc::AudioEvent e;
    while (m.state().audio_events.pop(e)) events.push_back(e);
    // What sounded, and for how long; silence counts as 0 Hz.
    std::vector<Heard> heard;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        uint64_t ms = (events[i + 1].time_ns - events[i].time_ns + 500'000) / 1'000'000;
        if (ms > 0) heard.push_back({events[i].speaker_hz, ms});
    }
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().speaker_hz, 0u);
    std::vector<Heard> expected;
    for (const calc::Tone& t : calc::jingle) expected.push_back({t.hz, t.ms});
    expected.push_back({0, 1000});  // silence while the title waits
    expected.push_back({500, 400});
    expected.push_back({900, 700});
    ASSERT_EQ(heard.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(double(heard[i].hz), double(expected[i].hz), 1.0) << i;
        EXPECT_EQ(heard[i].ms, expected[i].ms) << i;
    }
}

}  // namespace
