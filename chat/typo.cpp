#include "chat/typo.h"

#include "chat/random.h"

namespace chat {

// a to z, then å (86h), ä (84h) and ö (94h) as code page 437 bytes.
const TypoEntry typo_table[typo_letters] = {
    {'a', {'q', 'w', 's', 'z', 's', 'x'}},  // a q w s z s x
    {'b', {'v', 'g', 'h', 'n', 'b', 'b'}},  // b v g h n b b
    {'c', {'x', 'd', 'f', 'v', 'c', 'c'}},  // c x d f v c c
    {'d', {'s', 'e', 'r', 'f', 'c', 'x'}},  // d s e r f c x
    {'e', {'w', 's', 'd', 'f', 'r', 'e'}},  // e w s d f r e
    {'f', {'d', 'r', 't', 'g', 'v', 'c'}},  // f d r t g v c
    {'g', {'f', 't', 'y', 'h', 'b', 'v'}},  // g f t y h b v
    {'h', {'g', 'y', 'u', 'j', 'n', 'b'}},  // h g y u j n b
    {'i', {'u', 'j', 'k', 'l', 'o', 'i'}},  // i u j k l o i
    {'j', {'h', 'n', 'm', 'k', 'i', 'u'}},  // j h n m k i u
    {'k', {'i', 'u', 'j', 'm', 'l', 'k'}},  // k i u j m l k
    {'l', {'o', 'k', 'p', '\x94', 'l', 'o'}},  // l o k p ö l o
    {'m', {'n', 'j', 'k', 'n', 'j', 'k'}},  // m n j k n j k
    {'n', {'b', 'h', 'j', 'm', 'b', 'm'}},  // n b h j m b m
    {'o', {'i', 'k', 'l', 'p', 'i', 'k'}},  // o i k l p i k
    {'p', {'o', 'l', '\x94', '\x86', 'o', 'l'}},  // p o l ö å o l
    {'q', {'a', 's', 'w', 'a', 's', 'w'}},  // q a s w a s w
    {'r', {'e', 'd', 'f', 't', 'e', 'd'}},  // r e d f t e d
    {'s', {'a', 'z', 'w', 'e', 'd', 'x'}},  // s a z w e d x
    {'t', {'r', 'f', 'g', 'y', 'g', 'f'}},  // t r f g y g f
    {'u', {'y', 'h', 'j', 'k', 'i', 'j'}},  // u y h j k i j
    {'v', {'c', 'f', 'g', 'b', 'c', 'b'}},  // v c f g b c b
    {'w', {'q', 'a', 's', 'd', 'e', 'e'}},  // w q a s d e e
    {'x', {'z', 's', 'd', 'c', 'z', 'c'}},  // x z s d c z c
    {'y', {'t', 'g', 'h', 'u', 't', 'u'}},  // y t g h u t u
    {'z', {'a', 's', 'x', 'x', 'z', 's'}},  // z a s x x z s
    {'\x86', {'p', '\x94', '\x84', '\x84', 'p', '\x94'}},  // å p ö ä ä p ö
    {'\x84', {'\x86', '\x94', '-', '\x86', '\x84', '\x94'}},  // ä å ö - å ä ö
    {'\x94', {'p', 'l', '\x86', '\x84', '-', '\x84'}},  // ö p l å ä - ä
};

char typo_for(char c) {
    // The draw comes first, whatever the character: every typing error
    // costs one draw.
    const int choice = random_draw(typo_choices);
    for (const TypoEntry& entry : typo_table)
        if (entry.letter == c) return entry.replacement[choice - 1];
    return c;
}

}  // namespace chat
