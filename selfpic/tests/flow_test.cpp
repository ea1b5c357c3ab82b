// The main sequence end to end in the test machine: the exit codes, the
// key wait, the timed wait with and without /KEY, /DIS and the refusals.
#include <string>

#include "selfpic/selfpic_state.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using namespace selfpic;
using selfpic_test::make_image;
using selfpic_test::SelfpicTest;

// A key put into the BIOS buffer as if typed before the program looked.
void type_ahead(uint16_t code) {
    pc::Registers r, out;
    r.ax = 0x0500;
    r.cx = code;
    pc::call_interrupt(0x16, r, out);
}

struct RefusalCase {
    const char* tail;
    uint16_t planes;
};

TEST_F(SelfpicTest, AnAdapterThatCannotShowThePictureIsRefusedWithExitCode2) {
    const RefusalCase cases[] = {{"/CGA", 4}, {"/HER", 4}, {"/cga", 2}, {"/EGA", 8}};
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.tail);
        use_image(make_image({16, 2, 16, c.planes, 1}, std::vector<uint8_t>(256, 0)));
        pc::testing::Machine m;
        EXPECT_EQ(m.run(selfpic_main, c.tail), 2);
        EXPECT_EQ(m.console_output(), "Inappropriate video card.\r\n");
        EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3) << "no mode was set";
    }
}

// A carried image that cannot be a whole picture is refused right after the
// switches, before any probe or mode set; "?" and "/VER" still answer.
TEST_F(SelfpicTest, AMissingOrDamagedPictureIsRefusedWithExitCode3) {
    const std::vector<uint8_t> stored_line(8, 0x55);  // 16 x 1, 4 planes: 4 plane lines of 2 bytes
    auto with_offset = [](std::vector<uint8_t> image, uint16_t offset) {
        image[0x09] = uint8_t(offset);
        image[0x0A] = uint8_t(offset >> 8);
        return image;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> image;  // empty: the program carries nothing
    };
    const Case cases[] = {
        {"no carried data", {}},
        {"shorter than its header", std::vector<uint8_t>(0x300, 0)},
        {"no planes", make_image({16, 1, 2, 0, 1}, stored_line)},
        {"pixel data past the end", with_offset(make_image({16, 1, 2, 4, 1}, stored_line), 0xF000)},
        {"a stored line short", make_image({16, 2, 2, 4, 1}, std::vector<uint8_t>(15, 0))},
        {"a 256-colour line short", make_image({300, 1, 300, 8, 1}, std::vector<uint8_t>(299, 0))},
        {"coded data that runs out", make_image({16, 2, 2, 4, 2}, {0xC2, 0x11, 0xC2, 0x22, 0xC2, 0x33, 0xC2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.image.empty()) pc::testing::set_carried_data(nullptr, 0);
        else use_image(c.image);
        pc::testing::Machine m;
        watch_ports();
        EXPECT_EQ(m.run(selfpic_main, "/VGA"), 3);
        EXPECT_EQ(m.console_output(), "Picture data is missing or damaged.\r\n");
        EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3) << "no mode was set";
        EXPECT_TRUE(writes.empty()) << "no port was touched";
        pc::testing::Machine version;
        version.run(selfpic_main, "/VER");
        EXPECT_EQ(version.console_output().rfind("This is a self-executing picture", 0), 0u);
    }
    // Whole pictures at the limit pass: the stored lines exactly, the coded
    // ones with their last byte at the end of the image.
    for (const auto& image : {make_image({16, 2, 2, 4, 1}, std::vector<uint8_t>(16, 0)),
                              make_image({16, 1, 2, 4, 2}, {0xC2, 0x11, 0xC2, 0x22, 0xC2, 0x33, 0xC2, 0x44})}) {
        use_image(image);
        pc::testing::Machine m(selfpic_test::with_keys("x"));
        EXPECT_EQ(m.run(selfpic_main, "/VGA"), 'x');
    }
}

TEST_F(SelfpicTest, WithoutSwitchesTheKeyEndsTheProgramAndIsItsExitCode) {
    pc::testing::Machine m(selfpic_test::with_keys("{wait 500}q"));
    EXPECT_EQ(m.run(selfpic_main, ""), 'q');
    EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3);
    EXPECT_EQ(m.console_output(), "");
}

TEST_F(SelfpicTest, AnExtendedKeyGivesExitCode0) {
    pc::testing::Machine m(selfpic_test::with_keys("{F1}"));
    EXPECT_EQ(m.run(selfpic_main, "/VGA"), 0);
}

TEST_F(SelfpicTest, DisEndsInGraphicsModeWithThePictureShown) {
    pc::testing::Machine m(selfpic_test::with_keys("x"));
    EXPECT_EQ(m.run(selfpic_main, "/DIS"), 'x');
    EXPECT_EQ(m.state().bda[pc::bda::video_mode], 0x12);
    EXPECT_EQ(m.screen().width, 640);
}

TEST_F(SelfpicTest, W00DoesNotWaitAndEndsWith0) {
    pc::testing::Machine m;
    int vector_sets = 0;
    pc::interrupt_answer = [&](uint8_t number, pc::Registers& r, uint16_t&) {
        vector_sets += number == 0x21 && pc::high(r.ax) == 0x25;
        return false;
    };
    EXPECT_EQ(m.run(selfpic_main, "/W00 /FAD"), 0);
    EXPECT_EQ(vector_sets, 0) << "no timed wait";
    EXPECT_EQ(m.state().bda[pc::bda::video_mode], 3);
}

TEST_F(SelfpicTest, W99WaitsFor1782Ticks) {
    pc::testing::Machine m;
    uint32_t ticks = 0;
    EXPECT_EQ(m.run([&] {
        start();
        selfpic_state.run.wait_seconds = 99;
        const uint32_t first = pc::bios_ticks();
        const uint32_t vector = pc::get_vector(0x1C);
        timed_wait();
        ticks = pc::bios_ticks() - first;
        return pc::get_vector(0x1C) == vector ? 0 : 1;
    }), 0) << "the tick vector is put back";
    EXPECT_GE(ticks, 1782u);
    EXPECT_LE(ticks, 1783u);
}

// selfpic run with `tail` and an "a" typed ahead: its exit code, the ticks
// it took, and the key left waiting (0: none).
struct TypedAhead {
    int code;
    uint32_t ticks;
    uint16_t left;
};

TypedAhead run_with_a_typed_ahead(const char* tail) {
    pc::testing::Machine m;
    TypedAhead r{};
    r.code = m.run([&] {
        type_ahead(0x1E61);
        const uint32_t first = pc::bios_ticks();
        const int code = selfpic_main();
        r.ticks = pc::bios_ticks() - first;
        if (!pc::keyboard_peek(r.left)) r.left = 0;
        return code;
    }, tail);
    return r;
}

TEST_F(SelfpicTest, WithoutKeyAWaitingKeyIsIgnoredUntilTheTimeRunsOut) {
    const TypedAhead r = run_with_a_typed_ahead("/W1");
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(r.ticks, 18u);
}

TEST_F(SelfpicTest, WithKeyAKeyEndsTheWaitAndStaysInTheBuffer) {
    const TypedAhead r = run_with_a_typed_ahead("/W9 /KEY");
    EXPECT_EQ(r.code, 'a');
    EXPECT_LE(r.ticks, 2u);
    EXPECT_EQ(r.left, 0x1E61);
}

TEST_F(SelfpicTest, AKeyTypedDuringAKeyWaitEndsItWithinATick) {
    pc::testing::Machine m(selfpic_test::with_keys("{wait 2000}z"));
    uint64_t took = 0;
    EXPECT_EQ(m.run([&] {
        const uint64_t t = pc::machine_time_ns();
        const int code = selfpic_main();
        took = pc::machine_time_ns() - t;
        return code;
    }, "/W20/KEY"), 'z');
    EXPECT_LT(took, 2'200'000'000u);
}

}  // namespace
