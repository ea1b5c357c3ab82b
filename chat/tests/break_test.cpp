// Ctrl+Break around the chat's texts: a break noted before or during a
// text of several characters (a line end among them) is acted on after the
// whole text, and a break flag from before the start does not count.
#include <gtest/gtest.h>

#include "chat/chat_flow.h"
#include "chat/tests/chat_test_support.h"
#include "machine/pc.h"
#include "machine/testing.h"

using chat_test::row_of;

namespace {

// A break during the wait after an answer's last letter: the line end that
// follows is the next write, and "^C" comes after it, on the next row.
TEST(CtrlBreak, AfterTheAnswersLastLetterItEndsAfterTheLineEnd) {
    pc::testing::Machine m;
    chat_test::ScriptedDraws draws({}, {20});  // "Woff!"
    chat_test::wait_log.on_wait = [&](int n) {
        if (n == 5) chat_test::press_ctrl_break(m);
    };
    const int code = m.run([&] {
        chat_test::record_waits(5);
        pc::con_gotoxy(1, 5);
        chat::dog_answer();
        return 0;
    });
    chat_test::wait_log.on_wait = nullptr;
    EXPECT_EQ(code, 255);
    EXPECT_EQ(m.row_text(5), row_of("Woff!"));
    EXPECT_EQ(m.row_text(6), row_of("^C"));
}

TEST(CtrlBreak, PendingBeforeATextOfSeveralCharactersWaitsForTheWholeText) {
    pc::testing::Machine m;
    const int code = m.run([&] {
        pc::con_gotoxy(1, 7);
        chat_test::press_ctrl_break(m);
        pc::con_writeln("Pelton avbryter");
        return 0;
    });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(m.row_text(7), row_of("Pelton avbryter"));
    EXPECT_EQ(m.row_text(8), row_of("^C"));
    EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 8);
}

TEST(CtrlBreak, AFlagLeftByAnEarlierProgramIsForgotten) {
    pc::testing::Machine m;
    m.set_keys("{Enter}{CtrlBreak}");
    m.run([] {
        pc::bios_data()[pc::bda::break_flag] |= 0x80;
        return 0;
    });
    chat_test::ScriptedDraws draws;
    const int code = m.run([]() -> int { chat::run_chat(); });
    EXPECT_EQ(code, 255);
    // The start screen and one exchange ran before the break.
    EXPECT_EQ(m.row_text(14).substr(0, 9), "Hej igen!");
    EXPECT_EQ(m.row_text(16), row_of("^C"));
}

}  // namespace
