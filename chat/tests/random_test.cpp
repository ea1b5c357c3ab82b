// The generator: uniform draws, seeded from the clock, so that a run with a
// fixed clock repeats itself and another clock gives other answers; and
// the answers never depend on what the user typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_flow.h"
#include "chat/random.h"
#include "machine/pc.h"
#include "machine/testing.h"

namespace {

TEST(RandomDraw, CoversItsRangeEvenly) {
    for (int n : {6, 10, 62}) {
        chat::seed_random(4711);
        std::vector<int> count(n + 1);
        const int draws = 2000 * n;
        for (int i = 0; i < draws; ++i) {
            const int v = chat::random_draw(n);
            ASSERT_GE(v, 1);
            ASSERT_LE(v, n);
            ++count[v];
        }
        for (int v = 1; v <= n; ++v) {
            EXPECT_GT(count[v], 1800) << n << ": " << v;
            EXPECT_LT(count[v], 2200) << n << ": " << v;
        }
    }
}

// The screen after the start and three exchanges with the given lines,
// under a clock of hh:mm.
struct Chat {
    std::vector<std::string> rows;
    int code = 0;
};
Chat chat_at(int hour, int minute, const std::string& lines) {
    pc::testing::Options options;
    options.clock_h = hour;
    options.clock_m = minute;
    pc::testing::Machine m(options);
    m.set_keys(lines + "{CtrlBreak}");
    Chat result;
    result.code = m.run([]() -> int { chat::run_chat(); });
    for (int r = 1; r <= 25; ++r) result.rows.push_back(m.row_text(r));
    return result;
}

// The rows that the dog typed: 10 for the greeting, then every fourth.
std::vector<std::string> dog_rows(const Chat& chat) {
    std::vector<std::string> rows;
    for (int r = 10; r <= 22; r += 4) rows.push_back(chat.rows[r - 1]);
    return rows;
}

TEST(Seeding, AFixedClockRepeatsTheRunAndAnotherClockChangesTheAnswers) {
    const std::string lines = "a{Enter}b{Enter}c{Enter}";
    const Chat first = chat_at(12, 0, lines), again = chat_at(12, 0, lines), later = chat_at(17, 42, lines);
    EXPECT_EQ(first.code, 255);
    EXPECT_EQ(first.rows, again.rows);
    EXPECT_NE(dog_rows(first), dog_rows(later));
}

TEST(Seeding, TheAnswersDoNotDependOnTheUserLine) {
    const Chat empty = chat_at(9, 30, "{Enter}{Enter}{Enter}");
    const Chat questions = chat_at(9, 30, "Vem \xC3\xA4r du?{Enter}Varf\xC3\xB6r?{Enter}Hur?{Enter}");
    const Chat long_text = chat_at(9, 30, std::string(70, 'z') + "{Enter}x{Enter}y{Enter}");
    EXPECT_EQ(dog_rows(empty), dog_rows(questions));
    EXPECT_EQ(dog_rows(empty), dog_rows(long_text));
}

}  // namespace
