// The phrase and typo tables as bytes: code page 437 letters, lengths,
// trailing blanks, the empty slot, and typo_for's use of its draw.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "chat/phrases.h"
#include "chat/tests/chat_test_support.h"
#include "chat/typo.h"

using chat_test::dos;

namespace {

// Slots are numbered from 1 as the draw gives them, so slot(1) is phrase_table[0]. n must lie
// between 1 and phrase_slots.
std::string slot(int n) { return chat::phrase_table[n - 1]; }

TEST(PhraseTable, SlotThirtyAloneIsEmptyAndNoPhraseIsTooLong) {
    for (int n = 1; n <= chat::phrase_slots; ++n) {
        // The comparison works both ways: it fails if slot 30 gets a text and also if another slot
        // loses its own.
        EXPECT_EQ(slot(n).empty(), n == 30) << "slot " << n;
        EXPECT_LE(slot(n).size(), size_t(chat::max_phrase_length)) << "slot " << n;
    }
}

TEST(PhraseTable, HoldsOnlyCodePage437LettersOutsideAscii) {
    // å ä ö Ä and the á of slot 35; a UTF-8 byte here would show as two
    // wrong glyphs.
    const std::set<unsigned char> allowed = {0x86, 0x84, 0x94, 0x8E, 0xA0};
    for (int n = 1; n <= chat::phrase_slots; ++n)
        for (unsigned char c : slot(n)) {
            // The characters are taken as unsigned, since a signed 86h would be negative and never
            // match the set. Control characters fail too, as the set has none. An Ä left in UTF-8
            // is C3h 84h: 84h would pass as ä, but C3h is caught.
            if (c >= 0x80 || c < 0x20) {
                EXPECT_TRUE(allowed.count(c)) << "slot " << n << " byte " << int(c);
            }
        }
}

TEST(PhraseTable, TrailingBlanksBelongToTheirSixPhrases) {
    const std::set<int> with_blank = {4, 6, 17, 18, 21, 23};
    for (int n = 1; n <= chat::phrase_slots; ++n) {
        // back() is undefined on an empty string, so the empty slot must be passed over first.
        if (slot(n).empty()) continue;
        EXPECT_EQ(slot(n).back() == ' ', with_blank.count(n) == 1) << "slot " << n;
    }
}

TEST(PhraseTable, SpotChecksInTheirOwnSpelling) {
    EXPECT_EQ(slot(1), "Hej igen!");
    EXPECT_EQ(slot(7), dos("Är du också en cool dog?"));
    EXPECT_EQ(slot(33), dos("Jasssåååå.. på det viset!"));
    EXPECT_EQ(slot(35), dos("YeáH! sURE m0TTHAFUKKHa! gO teSSa, g0 TeSSa!... Tessa Vane RuleZ! :)"));
    EXPECT_EQ(slot(54), dos("DGVDI - Det Globala Världsomspännande Datanätverket Internet.. usch."));
    EXPECT_EQ(slot(62), dos("Är jag din favorit-Pelton? hehe.. :)"));
}

struct TypoCase {
    const char* letter;       // UTF-8
    const char* replacements; // UTF-8, the six in order
};

TEST(TypoFor, GivesTheTableEntryUnderTheDrawnNumber) {
    const TypoCase cases[] = {
        {"a", "qwszsx"}, {"l", "okpölo"}, {"m", "njknjk"}, {"p", "olöåol"},
        {"z", "asxxzs"}, {"å", "pöääpö"}, {"ä", "åö-åäö"}, {"ö", "plåä-ä"},
    };
    for (const TypoCase& t : cases) {
        // dos() turns each UTF-8 letter into one byte, so letter[0] is the whole letter even for
        // å, and six replacements make exactly six bytes.
        const std::string letter = dos(t.letter), expected = dos(t.replacements);
        ASSERT_EQ(expected.size(), 6u);
        for (int drawn = 1; drawn <= 6; ++drawn) {
            // Each number gets a fresh script, so the ranges seen belong to one call. For l under
            // 4, expected[3] is ö.
            chat_test::ScriptedDraws draws({drawn});
            EXPECT_EQ(chat::typo_for(letter[0]), expected[drawn - 1]) << t.letter << " under " << drawn;
            EXPECT_EQ(chat_test::script.ranges, std::vector<int>{6});
        }
    }
}

TEST(TypoFor, EveryLetterOfTheKeyboardHasSixNeighbours) {
    const std::string letters = dos("abcdefghijklmnopqrstuvwxyzåäö");
    // The length is asserted before the loop because i also indexes typo_table; the order of the
    // letters here must be the table's order.
    ASSERT_EQ(letters.size(), size_t(chat::typo_letters));
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(chat::typo_table[i].letter, letters[i]);
        // A table row with fewer than six replacements would be filled up with zero bytes by the
        // language, and this is where it would show.
        for (char r : chat::typo_table[i].replacement) EXPECT_NE(r, '\0');
    }
}

// Ä is 8Eh and has no entry, although ä (84h) has one. The hyphen stands among the replacements
// but is no letter of the table either, so it too comes back unchanged.
TEST(TypoFor, AnyOtherCharacterIsItsOwnTypoAndStillCostsADraw) {
    for (char c : dos("AHÄ1 .!:)-")) {
        chat_test::ScriptedDraws draws({4});
        EXPECT_EQ(chat::typo_for(c), c);
        EXPECT_EQ(chat_test::script.ranges, std::vector<int>{6});
    }
}

}  // namespace
