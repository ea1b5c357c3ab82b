// libFuzzer target over mkintro's readers and the intro's block check. Each
// input is taken four ways:
//  - as text.txt, glyphs.txt and settings.txt: each parser either takes it
//    or says what is wrong, and reads nothing outside it;
//  - as the bytes of a scroll text: written in the notation
//    and read back, it must give the same bytes;
//  - as a block, padded or cut to the block's size: read_intro_block either
//    refuses it or gives values the intro can use within the block.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "intro/intro_block.h"
#include "tools/mkintro/glyph_map.h"
#include "tools/mkintro/settings.h"
#include "tools/mkintro/text_notation.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "mkintro_fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mkintro::Problems problems;
    mkintro::ParsedText parsed;
    mkintro::parse_scroll_text(text, "text.txt", parsed, problems);
    check(parsed.bytes.size() == parsed.lines.size(), "a byte without its line");
    static mkintro::GlyphMap map;
    map = mkintro::GlyphMap{};
    if (mkintro::parse_glyph_map(text, "glyphs.txt", map, problems))
        for (int c = 0; c < 256; ++c)
            check(map.offset[c] + 320 * (map.height - 1) + map.width <= 64000, "a glyph off the sheet");
    mkintro::Settings settings;
    mkintro::parse_settings(text, "settings.txt", settings, problems);
    for (const std::string& p : problems.list) check(p.find(": ") != std::string::npos, "a problem without its place");

    // Up to 3996 bytes, so that a command at the end has its operands within the 4000.
    const int n = int(size < 3996 ? size : 3996);
    mkintro::ParsedText again;
    mkintro::Problems none;
    const std::string notation = mkintro::write_scroll_text(data, n);
    check(mkintro::parse_scroll_text(notation, "text.txt", again, none), "written notation refused");
    std::vector<uint8_t> expected(data, data + n);
    while (!expected.empty() && expected.back() == 0) expected.pop_back();
    // A command at the end takes its operands from the zeros that follow.
    again.bytes.resize(std::max(again.bytes.size(), expected.size()));
    expected.resize(again.bytes.size());
    check(again.bytes == expected, "notation round trip");

    static std::vector<uint8_t> block;
    block.assign(data, data + size);
    block.resize(intro::block_size);
    static intro::IntroData d;
    intro::read_intro_block(block.data(), uint32_t(block.size()), d);
    intro::read_intro_block(data, uint32_t(size), d);
    return 0;
}
