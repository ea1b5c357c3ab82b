// The command tail as parse_switches reads it: case, the /W digits, the
// four-character step, "?" against "/?", and the switches that end at once.
#include <string>

#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::SelfpicTest;

// A command tail and the run state it must leave. The flag bytes and words are compared as whole
// values, 0 or all bits set.
struct SwitchCase {
    const char* tail;
    uint16_t adapter_code, wait_seconds;
    uint8_t fade, keep_graphics;
    uint16_t key_ends_wait;
};

// The rows also pin down how far each switch advances. In "/CGA/HER" the step of 4 lands on the
// second slash, so both are read and the later one wins. In "/W5/FAD" it lands on the F, so the
// fade stays off.
const SwitchCase switch_cases[] = {
    {"", adapter_none, wait_for_key, 0, 0, 0},
    {"/fad", adapter_none, wait_for_key, 0xFF, 0, 0},
    {" /FaD", adapter_none, wait_for_key, 0xFF, 0, 0},
    {"/W00 /FAD", adapter_none, 0, 0xFF, 0, 0},
    {"/W5 ", adapter_none, 5, 0, 0, 0},
    {"/W5", adapter_none, 5, 0, 0, 0},
    {"/W07", adapter_none, 7, 0, 0, 0},
    {"/W99", adapter_none, 99, 0, 0, 0},
    {"/W5/FAD", adapter_none, 5, 0, 0, 0},  // the step of 4 lands inside "/FAD"
    {"/Wx /KEY", adapter_none, wait_for_key, 0, 0, 0xFFFF},
    {"/w3 /key", adapter_none, 3, 0, 0, 0xFFFF},
    {"/?", adapter_none, wait_for_key, 0, 0, 0},
    {"/dis /ega", adapter_ega, wait_for_key, 0, 0xFF, 0},
    {"/CGA/HER", adapter_hercules, wait_for_key, 0, 0, 0},
    {"/vga", adapter_vga, wait_for_key, 0, 0, 0},
    {"/XYZ /FAD", adapter_none, wait_for_key, 0xFF, 0, 0},
    {"/PAR", adapter_vga, wait_for_key, 0, 0, 0},  // a 16-colour picture: plain VGA
    {"/oak /tng /tri /ati /vsa", adapter_vga, wait_for_key, 0, 0, 0},
};

class SwitchTest : public SelfpicTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, SetsTheRunState) {
    const SwitchCase c = GetParam();
    pc::testing::Machine m;
    RunState seen{};
    EXPECT_EQ(m.run(
                  [&] {
                      // start() has to come first: it clears what an earlier run left and reads
                      // the picture's header, on which the outcome of the Super VGA switches
                      // depends.
                      start();
                      parse_switches();
                      // The state is copied as soon as the switches are read, so the checks below
                      // see exactly what parse_switches left.
                      seen = selfpic_state.run;
                      return 0;
                  },
                  c.tail),
              0);
    EXPECT_EQ(seen.adapter_code, c.adapter_code);
    EXPECT_EQ(seen.wait_seconds, c.wait_seconds);
    EXPECT_EQ(seen.fade, c.fade);
    EXPECT_EQ(seen.keep_graphics, c.keep_graphics);
    EXPECT_EQ(seen.key_ends_wait, c.key_ends_wait);
    // Holds for every row, the Super VGA switches included, because the carried picture has 16
    // colours.
    EXPECT_EQ(seen.banked, 0);
}

INSTANTIATE_TEST_SUITE_P(Tails, SwitchTest, ::testing::ValuesIn(switch_cases));

TEST_F(SelfpicTest, SuperVgaSwitchesWithA256ColourPictureChooseTheChipAndBanks) {
    // Eight planes make this a 256-colour picture, the case in which the chip switches take
    // effect. It needs no pixels, since the run stops after the switches and nothing is drawn.
    use_image(selfpic_test::make_image({640, 480, 640, 8, 1}, {}));
    const std::pair<const char*, uint16_t> cases[] = {{"/PAR", adapter_paradise}, {"/ati", adapter_ati},
                                                      {"/TRI", adapter_trident},  {"/TNG", adapter_tseng},
                                                      {"/OAK", adapter_oak},      {"/VSA", adapter_vesa}};
    for (const auto& [tail, code] : cases) {
        SCOPED_TRACE(tail);
        pc::testing::Machine m;
        m.run(
            [] {
                // Resetting here keeps the adapter and the bank flag of the previous switch from
                // passing for this one's result.
                start();
                parse_switches();
                return 0;
            },
            tail);
        EXPECT_EQ(selfpic_state.run.adapter_code, code);
        EXPECT_EQ(selfpic_state.run.banked, 0xFF);
    }
}

TEST_F(SelfpicTest, VersionAfterOtherSwitchesEndsBeforeAnythingIsShown) {
    pc::testing::Machine m;
    EXPECT_EQ(m.run(selfpic_main, "/VGA /FAD /VER"), 0);
    EXPECT_NE(m.console_output().find("Display code version 1.5"), std::string::npos);
    // The help's heading must be missing: /VER prints the version alone, while the question mark
    // in the next test prints both.
    EXPECT_EQ(m.console_output().find("Command line display overrides:"), std::string::npos);
    EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3) << "still in text mode";
}

TEST_F(SelfpicTest, AQuestionMarkAlonePrintsTheHelpThenTheVersion) {
    pc::testing::Machine m;
    EXPECT_EQ(m.run(selfpic_main, "?"), 0);
    const std::string out = m.console_output();
    const size_t help = out.find("       Command line display overrides:\r\n");
    // This is the help's closing line, so finding the version behind it shows that the whole help
    // came first.
    const size_t last = out.find("       /FAD - Fade in and out (VGA only)\r\n");
    const size_t version = out.find("Display code version 1.5");
    // These must stop the test before the order is compared: npos is the largest size_t, so a
    // missing version text would pass as coming last.
    ASSERT_NE(help, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    ASSERT_NE(version, std::string::npos);
    EXPECT_LT(help, last);
    EXPECT_LT(last, version);
}

}  // namespace
