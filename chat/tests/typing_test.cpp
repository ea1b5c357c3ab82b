// type_phrase: letters with their waits, typing errors (wrong key, erased,
// corrected), and Ctrl+Break ending the typing right after the next
// character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_state.h"
#include "chat/tests/chat_test_support.h"
#include "chat/chat_flow.h"
#include "chat/typing.h"
#include "machine/pc.h"
#include "machine/testing.h"

using chat_test::row_of;

namespace {

constexpr uint64_t ms = 1'000'000;

// Types `text` at column 1 of row 5 in light blue and returns the machine
// time it took.
uint64_t type_at_row_5(pc::testing::Machine& m, const char* text, bool record = false) {
    uint64_t took = 0;
    m.run([&] {
        if (record) chat_test::record_waits(5);
        pc::con_text_attr(0x09);
        pc::con_gotoxy(1, 5);
        const uint64_t t0 = pc::machine_time_ns();
        chat::type_phrase(text);
        took = pc::machine_time_ns() - t0;
        return 0;
    });
    return took;
}

void expect_close(uint64_t took, uint64_t expected) {
    EXPECT_GE(took, expected);
    EXPECT_LT(took, expected + 2 * ms);
}

TEST(TypePhrase, EachLetterIsWrittenThenWaitsTheTypingDelay) {
    pc::testing::Machine m;
    chat_test::ScriptedDraws draws;
    const uint64_t took = type_at_row_5(m, "Hej!");
    EXPECT_EQ(m.row_text(5), row_of("Hej!"));
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(m.attr_at(c, 5), 0x09);
    expect_close(took, 4 * 150 * ms);
    EXPECT_EQ(chat_test::script.ranges, std::vector<int>(4, 10));
}

TEST(TypePhrase, AnEmptyTextTypesNothingAndTakesNoTime) {
    pc::testing::Machine m;
    chat_test::ScriptedDraws draws;
    const uint64_t took = type_at_row_5(m, "");
    EXPECT_EQ(m.row_text(5), row_of(""));
    EXPECT_LT(took, 1 * ms);
    EXPECT_TRUE(chat_test::script.ranges.empty());
}

struct ErrorCase {
    const char* name;
    const char* text;
    std::vector<int> draws;
    std::vector<std::string> at_waits;  // row 5 as each wait begins
};

// A wrong key shows for one delay, its blank for two, then the right key
// comes with no wait of its own; a capital, digit or blank "goes wrong" by
// showing itself, being erased and written again.
TEST(TypePhrase, ATypingErrorShowsTheWrongKeyErasesItAndWritesTheRightOne) {
    const ErrorCase cases[] = {
        {"letter", "ab", {10, 3, 1}, {"s", " ", "ab"}},
        {"capital", "Hi", {10, 5, 1}, {"H", " ", "Hi"}},
        {"digit", "0k", {10, 2, 1}, {"0", " ", "0k"}},
        {"second letter", "Mu", {1, 10, 1}, {"M", "My", "M "}},
        {"neighbour equal to itself", "ee", {1, 10, 6}, {"e", "ee", "e "}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            pc::testing::Machine m;
            chat_test::ScriptedDraws draws(c.draws);
            type_at_row_5(m, c.text, true);
            std::vector<std::string> expected;
            for (const std::string& s : c.at_waits) expected.push_back(row_of(s));
            EXPECT_EQ(chat_test::wait_log.rows, expected);
            EXPECT_EQ(m.row_text(5), row_of(c.text));
        }
        {
            // Timed: one delay for the right letter, three for the one that
            // went wrong.
            pc::testing::Machine m;
            chat_test::ScriptedDraws draws(c.draws);
            const uint64_t took = type_at_row_5(m, c.text);
            expect_close(took, (1 + 3) * 150 * ms);
        }
    }
}

TEST(TypePhrase, TheTypingDelayIsUsedForEveryWait) {
    pc::testing::Machine m;
    chat_test::ScriptedDraws draws({10, 1, 1});
    chat::chat_state.typing_delay = 40;
    const uint64_t took = type_at_row_5(m, "ab");
    chat::chat_state.typing_delay = chat::start_typing_delay;
    expect_close(took, 4 * 40 * ms);
}

struct BreakCase {
    const char* name;
    std::vector<int> draws;
    int break_at_wait;
    const char* row_after;  // "^C" follows the next character written
};

TEST(TypePhrase, CtrlBreakEndsTheRunRightAfterTheNextCharacter) {
    const BreakCase cases[] = {
        {"after a letter's wait", {}, 2, "Hej^C"},
        {"during the first wait", {}, 1, "He^C"},
        {"while the wrong key shows", {1, 10, 2}, 2, "H ^C"},
        {"during the long wait after the erase", {1, 10, 2}, 3, "He^C"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.name);
        pc::testing::Machine m;
        chat_test::ScriptedDraws draws(c.draws);
        chat_test::wait_log.on_wait = [&](int n) {
            if (n == c.break_at_wait) chat_test::press_ctrl_break(m);
        };
        const int code = m.run([&] {
            chat_test::record_waits(5);
            pc::con_gotoxy(1, 5);
            chat::type_phrase("Hejsan");
            return 0;
        });
        chat_test::wait_log.on_wait = nullptr;
        EXPECT_EQ(code, 255);
        EXPECT_EQ(m.row_text(5), row_of(c.row_after));
        EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 5);  // the cursor on the next row
        EXPECT_EQ(m.state().bda[pc::bda::cursor_column], 0);
    }
}

}  // namespace
