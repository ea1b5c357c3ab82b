#include "guess/shuffle.h"

#include <cstring>

#include "guess/random.h"

namespace guess {

const char* const member_table[member_count] = {
    "Tarvolo", "Brummel", "Flopnar", "Zimba", "Pirrwelt", "Quabo", "Humpelrad",
};

void shuffle_letters(const char* answer, Puzzle& puzzle) {
    for (int i = 1; i <= max_letters; ++i) puzzle.letters[i] = ' ';
    int length = int(strnlen(answer, max_letters));
    for (int i = 0; i < length; ++i) {
        int place;
        do place = random_number(length + 1);
        while (place < 1 || puzzle.letters[place] != ' ');
        puzzle.letters[place] = answer[i];
    }
    // The puzzle ends at its first blank, which is after the answer's length.
    puzzle.length = 0;
    while (puzzle.length < max_letters && puzzle.letters[puzzle.length + 1] != ' ') ++puzzle.length;
}

}  // namespace guess
