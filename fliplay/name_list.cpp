// The file names of the command line, each copied into a DOS memory block
// of its own and linked in command-line order.
#include <cstring>

#include "fliplay/player.h"

namespace fli {

namespace {
constexpr uint16_t name_at = 2;  // after the link to the next node

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Copies the word at `p` (quotes taken out) into `out`, when given, and
// returns its length; `p` moves past it.
size_t take_word(const char*& p, char* out) {
    size_t length = 0;
    bool quoted = false;
    for (; *p && (quoted || !is_blank(*p)); ++p) {
        if (*p == '"') {
            quoted = !quoted;
            continue;
        }
        if (out) out[length] = *p;
        ++length;
    }
    if (out) out[length] = 0;
    return length;
}

void set_next(uint16_t node, uint16_t next) {
    uint8_t* p = pc::far_pointer(node, 0);
    p[0] = uint8_t(next);
    p[1] = uint8_t(next >> 8);
}
}  // namespace

FarAddress name_address(uint16_t node) { return {node, name_at}; }

const char* name_text(uint16_t node) { return reinterpret_cast<const char*>(pc::far_pointer(node, name_at)); }

uint16_t next_name(uint16_t node) { return get16(pc::far_pointer(node, 0)); }

NameList build_name_list(const char* tail) {
    NameList list = {0, 0};
    for (const char* p = tail;;) {
        while (is_blank(*p)) ++p;
        if (!*p) break;
        const char* word = p;
        size_t length = take_word(p, nullptr);
        uint16_t node;
        if (!allocate_paragraphs(uint16_t((name_at + length + 1 + 15) / 16), node)) fatal("Out of Memory");
        take_word(word, reinterpret_cast<char*>(pc::far_pointer(node, name_at)));
        set_next(node, list.first);
        list.first = node;
        ++list.count;
    }
    // Built at the head; turned round once into command-line order.
    uint16_t reversed = 0;
    while (list.first) {
        uint16_t next = next_name(list.first);
        set_next(list.first, reversed);
        reversed = list.first;
        list.first = next;
    }
    list.first = reversed;
    return list;
}

}  // namespace fli
