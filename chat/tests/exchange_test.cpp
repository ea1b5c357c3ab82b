// The exchange: the user's line thrown away, the dog's answer, its clear
// below row 23, the empty slot 30, and Ctrl+Break at a key read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_flow.h"
#include "chat/phrases.h"
#include "chat/tests/chat_test_support.h"
#include "machine/pc.h"
#include "machine/testing.h"

using chat_test::dos;
using chat_test::row_of;

namespace {

// Fills the screen with 'x' in white on red, then answers from `row`.
void answer_from_row(pc::testing::Machine& m, int row) {
    // The fill covers all 80 x 25 = 2000 cells, a character byte followed by its attribute byte. A
    // cell that still holds x in 4Fh afterwards was neither written nor cleared, which is how the
    // tests tell a clear from plain typing.
    m.run([&] {
        uint8_t* cells = pc::text_memory();
        for (int i = 0; i < 2000; ++i) {
            cells[i * 2] = 'x';
            cells[i * 2 + 1] = 0x4F;
        }
        pc::con_text_attr(0x07);
        pc::con_gotoxy(1, row);
        chat::dog_answer();
        return 0;
    });
}

// The cases stand on both sides of the limit: an answer from row 23 stays there, one from row 24
// starts again on row 1. The empty first list scripts no typing errors; the second list gives the
// phrase draw, here slot 14.
TEST(DogAnswer, ClearsTheScreenOnlyWhenItWouldBeginBelowRow23) {
    const struct {
        int row;
        bool clears;
    } cases[] = {{22, false}, {23, false}, {24, true}, {25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        pc::testing::Machine m;
        chat_test::ScriptedDraws draws({}, {14});
        answer_from_row(m, c.row);
        const int answer_row = c.clears ? 1 : c.row;
        const std::string answer = dos("Vem är du?");
        EXPECT_EQ(m.row_text(answer_row).substr(0, answer.size()), answer);
        EXPECT_EQ(m.attr_at(1, answer_row), 0x09);  // light blue, on black
        // Column 11 is the first cell after the ten letters of the answer. After a clear it must
        // be 09h, so the answer's colour has to be in force before the screen is cleared.
        EXPECT_EQ(m.attr_at(11, answer_row), c.clears ? 0x09 : 0x4F);
        // The row looked at is never the one the answer was to start from: row 25 for the first
        // three cases, row 24 when the start is row 25.
        EXPECT_EQ(m.char_at(1, c.row == 25 ? 24 : 25), c.clears ? ' ' : 'x');
        // The BIOS data area counts rows from 0 and answer_row counts from 1, so equal numbers
        // mean one row further down: after an answer on row 23 it holds 23, which is row 24.
        EXPECT_EQ(m.state().bda[pc::bda::cursor_row], answer_row);  // the line ended: next row
        EXPECT_EQ(m.state().bda[pc::bda::cursor_column], 0);
    }
}

// An empty phrase still ends its line, so the cursor goes from row 14 to row 15 (14 counted from
// 0). The single range 62 shows that the slot was drawn and that no letter asked for a typing
// draw.
TEST(DogAnswer, SlotThirtyTypesNothingAndLeavesTheAnswerRowAsItWas) {
    pc::testing::Machine m;
    chat_test::ScriptedDraws draws({}, {30});
    m.run([] {
        pc::con_clrscr();
        pc::con_gotoxy(1, 14);
        chat::dog_answer();
        return 0;
    });
    EXPECT_EQ(m.row_text(14), row_of(""));
    EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 14);
    EXPECT_EQ(chat_test::script.ranges, std::vector<int>{62});
}

TEST(DogAnswer, EachSlotOfItsDrawIsTypedWhole) {
    // Both ends of the range, the two neighbours of the empty slot 30, and slot 35 with its letter
    // outside ASCII.
    for (int slot : {1, 29, 31, 35, 62}) {
        pc::testing::Machine m;
        chat_test::ScriptedDraws draws({}, {slot});
        answer_from_row(m, 5);
        EXPECT_EQ(m.row_text(5).substr(0, std::string(chat::phrase_table[slot - 1]).size()),
                  chat::phrase_table[slot - 1]);
    }
}

// The user's lines, the dog's answers (slots 1 and 3) and Ctrl+Break at the
// third line: four rows an exchange.
TEST(Exchange, UserLineBlankRowAnswerBlankRowThenCtrlBreakAtTheNextRead) {
    pc::testing::Machine m;
    // The two Backspaces take back "du" before "du?" is typed, so the row ends as "hur mår du?".
    // The keys after Ctrl+Break must leave nothing on the screen.
    m.set_keys("hej{Enter}hur m\xC3\xA5r du{Backspace}{Backspace}du?{Enter}ab{CtrlBreak}c{Enter}");
    chat_test::ScriptedDraws draws({}, {1, 3});
    const int code = m.run([] {
        pc::con_clrscr();
        pc::con_gotoxy(1, 12);
        // Only Ctrl+Break ends this loop, with exit code 255; the return below it is there for the
        // lambda's type. The writeln makes the blank row after each answer, so the user's lines
        // fall on rows 12, 16 and 20.
        for (;;) {
            chat::read_user_line();
            chat::dog_answer();
            pc::con_writeln();
        }
        return 0;
    });
    EXPECT_EQ(code, 255);
    const std::string expected[] = {
        "hej", "", "Hej igen!", "", dos("hur mår du?"), "", "Hehehe...", "", "ab^C", "",
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m.row_text(12 + i), row_of(expected[i])) << "row " << 12 + i;
    EXPECT_EQ(m.attr_at(1, 12), 0x07);
    EXPECT_EQ(m.attr_at(1, 14), 0x09);
    EXPECT_EQ(m.state().bda[pc::bda::cursor_row], 20);  // "^C" ended its line: row 21
}

TEST(Exchange, CtrlCInTheUserLineIsIgnoredLikeAnyControlCharacter) {
    pc::testing::Machine m;
    // Ctrl+C must neither show nor end the run, leaving "ab" on row 1. The closing Ctrl+Break is
    // met by the second read and stops the endless loop.
    m.set_keys("a{CtrlC}b{Enter}{CtrlBreak}");
    chat_test::ScriptedDraws draws({}, {20});
    const int code = m.run([] {
        pc::con_clrscr();
        for (;;) {
            chat::read_user_line();
            chat::dog_answer();
        }
        return 0;
    });
    EXPECT_EQ(code, 255);
    EXPECT_EQ(m.row_text(1), row_of("ab"));
    EXPECT_EQ(m.row_text(3), row_of("Woff!"));
}

}  // namespace
