// The whole run in a machine: which keys end it, the end screen, the cursor
// below it, the exit code and the keyboard vector given back.
#include <gtest/gtest.h>

#include "intro/intro_block.h"
#include "intro/intro_flow.h"
#include "intro/intro_state.h"
#include "intro/tests/intro_fixture.h"
#include "machine/pc.h"
#include "machine/test_support.h"

using namespace intro;
using namespace intro_test;

namespace {

// Plays the whole intro in a simulated machine with scripted keys and checks what it leaves
// behind. Most tests go through run_intro_with, which calls play_intro on the data in intro_data
// and gathers the results in this struct, because its machine is gone when it returns. The last
// two tests call run_intro instead, which reads the carried block itself: once as the build made
// it, then in a series of spoiled copies that must each end in a message and exit code 1.
struct Ended {
    int code = -1;
    uint32_t vector_before = 0, vector_after = 0;
    uint64_t ended_ns = 0;
    bool keys_left = false;
    std::vector<uint8_t> dump;
    int cursor_row = -1;
};

// The intro with the build's data, quick effects, and a key script.
Ended run_intro_with(const std::string& keys, const std::function<void()>& before = {}) {
    // These three replace whatever effects the test has set; its other changes to intro_data stay.
    intro_data.start_effect = 1;
    intro_data.show_effect = 1;
    intro_data.exit_effect = 1;
    pc::testing::Options options;
    options.keys = keys;
    options.timeout_seconds = 120;
    pc::testing::Machine m(options);
    Ended r;
    r.code = m.run([&] {
        r.vector_before = pc::get_vector(9);
        // Runs inside the machine, as the BIOS data can only be prepared there, and before the
        // intro starts.
        if (before) before();
        const int code = play_intro();
        r.vector_after = pc::get_vector(9);
        uint16_t key;
        // Tells whether a key is still in the BIOS buffer, where it would reach the next program.
        r.keys_left = pc::keyboard_peek(key);
        return code;
    });
    r.ended_ns = m.now_ns();
    r.dump = m.text_dump();
    r.cursor_row = m.state().bda[pc::bda::cursor_row];
    return r;
}

class Flow : public IntroTest {};

TEST_F(Flow, EscAndTheKeypadsMinusAndPlusEndTheIntroWithTheEndScreen) {
    for (const char* key : {"{Esc}", "{KPMinus}", "{KPPlus}"}) {
        SCOPED_TRACE(key);
        const Ended r = run_intro_with(std::string("{wait 500}") + key);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.vector_after, r.vector_before);
        EXPECT_FALSE(r.keys_left);
        ASSERT_EQ(r.dump.size(), 4000u);
        EXPECT_EQ(0, std::memcmp(r.dump.data(), build_intro().data.end_screen, 4000));
        EXPECT_EQ(r.cursor_row, 23);  // the line-feed text: 23 lines down
    }
}

TEST_F(Flow, EveryOtherKeyReleaseAndPrefixIsDropped) {
    // The plain - and + are in the list because they must not act like the keypad's keys, which do
    // end the intro.
    const Ended r = run_intro_with("a1{Enter}{Space}{F1}{Left}{Del}{CtrlBreak}{CtrlC}{Backspace}-+{wait 3000}{Esc}");
    EXPECT_EQ(r.code, 0);
    // Lasting through the 3 s wait shows that none of the earlier keys ended the intro.
    EXPECT_GE(r.ended_ns, 3'000'000'000ull);
    EXPECT_FALSE(r.keys_left);  // nothing but Esc reached the BIOS, and that was taken
    EXPECT_EQ(r.vector_after, r.vector_before);
}

TEST_F(Flow, AKeyAlreadyWaitingEndsTheIntroAfterItsFirstFrame) {
    const Ended r = run_intro_with("", [] {
        uint8_t* bda = pc::bios_data();
        // The tail is the free slot of the BIOS key ring. A key is two bytes, the character and
        // then the scan code, and counts as waiting once the tail has moved past it.
        const uint16_t tail = uint16_t(bda[pc::bda::key_buffer_tail] | bda[pc::bda::key_buffer_tail + 1] << 8);
        bda[tail] = 'x';
        bda[tail + 1] = 0x2D;
        // next_key_slot takes care of the wrap at the ring's end, which a plain tail + 2 would
        // miss.
        const uint16_t next = pc::bda::next_key_slot(tail);
        bda[pc::bda::key_buffer_tail] = uint8_t(next);
        bda[pc::bda::key_buffer_tail + 1] = uint8_t(next >> 8);
    });
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(intro_state.scroller.text_position, 0);  // one glyph read
    EXPECT_EQ(intro_state.scroller.pixel_counter, 1);  // and moved once
    EXPECT_FALSE(r.keys_left);
}

TEST_F(Flow, AShorterEndScreenShowsOnlyItsFirstCells) {
    // 160 bytes are 80 cells of character and attribute, the first text row.
    intro_data.end_screen_length = 160;
    const Ended r = run_intro_with("{Esc}");
    ASSERT_EQ(r.dump.size(), 4000u);
    EXPECT_EQ(0, std::memcmp(r.dump.data(), build_intro().data.end_screen, 160));
    // Steps over the attribute bytes; only the characters must be blank.
    for (int i = 160; i < 4000; i += 2) ASSERT_EQ(r.dump[i], ' ') << i;
}

// The intro as the program starts it: from the block it carries.
TEST_F(Flow, TheProgramPlaysTheIntroItCarries) {
    pc::testing::Options options;
    options.keys = "{wait 1000}{Esc}";
    options.timeout_seconds = 120;
    pc::testing::Machine m(options);
    intro_data = {};  // the program's data comes from the block alone
    EXPECT_EQ(m.run([] { return run_intro(); }), 0);
    const std::vector<uint8_t> dump = m.text_dump();
    ASSERT_EQ(dump.size(), 4000u);
    EXPECT_EQ(0, std::memcmp(dump.data(), build_intro().data.end_screen, 4000));
}

// A block that is missing, cut short, someone else's or damaged is said on
// the text screen; the program ends with exit code 1 and shows nothing else.
TEST_F(Flow, AMissingOrDamagedBlockIsSaidAndEndsTheProgram) {
    // Static, so the bytes handed to set_carried_data stay in place after the test has returned.
    static std::vector<uint8_t> block;
    auto with_crc = [](std::vector<uint8_t>& b) {
        // The sum covers everything from byte 12 on and is stored in bytes 8 to 11, lowest byte
        // first. Cases that call this get past the check sum and reach the later check they are
        // meant for.
        const uint32_t crc = block_crc(b.data() + 12, b.size() - 12);
        for (int i = 0; i < 4; ++i) b[8 + i] = uint8_t(crc >> (8 * i));
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* said;
    };
    // Several values are just over their limit: 0xF9FF is 63999, where only a glyph's first pixel
    // still fits the sheet; 0xFA00 is 64000, one past the last screen pixel; 0x0FA1 is 4001, one
    // above the full end screen; and speed 10 exceeds the glyph width of 9.
    const Case cases[] = {
        {"none", [](std::vector<uint8_t>& b) { b.clear(); }, "carries no intro; mkintro makes one"},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, "not an intro's"},
        {"another name", [](std::vector<uint8_t>& b) { b[7] = '2'; }, "not an intro's"},
        {"a changed byte", [](std::vector<uint8_t>& b) { b[100000] ^= 1; }, "check sum does not match"},
        {"a palette value above 63", [&](std::vector<uint8_t>& b) { b[64012] = 64; with_crc(b); }, "above 63"},
        {"glyphs too tall for the strip", [&](std::vector<uint8_t>& b) { b[129294] = 60; with_crc(b); },
         "glyph size"},
        {"a glyph past the sheet's end", [&](std::vector<uint8_t>& b) { b[128780 + 2 * 'A'] = 0xFF; b[128781 + 2 * 'A'] = 0xF9; with_crc(b); },
         "outside the font sheet"},
        {"the strip off the screen", [&](std::vector<uint8_t>& b) { b[129296] = 0x00; b[129297] = 0xFA; with_crc(b); },
         "off the screen"},
        {"a speed past the glyph width", [&](std::vector<uint8_t>& b) { b[129298] = 10; with_crc(b); },
         "leaves the strip"},
        {"an end screen too long", [&](std::vector<uint8_t>& b) { b[133310] = 0xA1; b[133311] = 0x0F; with_crc(b); },
         "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so damage from one does not carry over to the next.
        block.assign(build_intro().block, build_intro().block + build_intro().size);
        c.spoil(block);
        // An empty block is passed as a null pointer with size 0, which stands for a program that
        // carries none.
        pc::testing::set_carried_data(block.empty() ? nullptr : block.data(), uint32_t(block.size()));
        pc::testing::Machine m;
        EXPECT_EQ(m.run([] { return run_intro(); }), 1);
        EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3) << "still the text mode it started in";
        const std::string screen = pc::testing::dump_characters(m.text_dump());
        EXPECT_NE(screen.find("This program"), std::string::npos) << screen.substr(0, 240);
        EXPECT_NE(screen.find(c.said), std::string::npos) << screen.substr(0, 240);
    }
}

}  // namespace
