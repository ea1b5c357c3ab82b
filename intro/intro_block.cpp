// Reading and writing the intro's data block (the layout is in intro_block.h).
#include "intro/intro_block.h"

#include <cstring>

#include "intro/scroller.h"

namespace intro {

namespace {

// Offsets of the fields.
constexpr uint32_t at_name = 0, at_crc = 8, at_picture = 12, at_palette = at_picture + screen_size,
                   at_font = at_palette + palette_size, at_glyphs = at_font + screen_size,
                   at_glyph_width = at_glyphs + 512, at_glyph_height = at_glyph_width + 2,
                   at_scroller_offset = at_glyph_height + 2, at_speed = at_scroller_offset + 2,
                   at_text = at_speed + 2, at_start_effect = at_text + scroll_text_size,
                   at_show_effect = at_start_effect + 1, at_exit_effect = at_show_effect + 1,
                   at_start_fade = at_exit_effect + 1, at_show_fade = at_start_fade + 1,
                   at_line_feeds = at_show_fade + 1, at_show_step = at_line_feeds + 1,
                   at_exit_step = at_show_step + 2, at_end_length = at_exit_step + 2,
                   at_show_tiles = at_end_length + 2, at_exit_tiles = at_show_tiles + tile_count,
                   at_end_screen = at_exit_tiles + tile_count, at_end = at_end_screen + end_screen_size;
// A field resized without the block size to match stops the build here. As it stands, the end
// screen starts at 133632 and its 4000 bytes end at 137632.
static_assert(at_end == block_size);

// Values are put together byte by byte, so neither the host's byte order nor the alignment of the
// pointer matters.
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to 32 unsigned bits before its shift, because shifting a top byte of 0x80
// or more by 24 as an int would run into the sign bit.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

// Holds the CRC remainder of each byte value, lowest bit first, so that block_crc handles a byte
// with one lookup. For n = 128, seven plain shifts bring c to 1, and the eighth step gives
// 0xEDB88320.
struct CrcTable {
    uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};
constexpr CrcTable crc_table;

}  // namespace

// The all-ones start makes leading zero bytes count. An empty input returns 0, since the two
// inversions cancel.
uint32_t block_crc(const uint8_t* bytes, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = crc_table.entry[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Each problem text is a phrase that print_refusal puts after "This program ", so a new one has to
// read on from there.
const char* read_intro_block(const uint8_t* block, uint32_t size, IntroData& d) {
    if (!block || size == 0) return "carries no intro";
    // The exact size is tested first, which keeps the name comparison and all the fixed offsets
    // below inside the block.
    if (size != block_size || std::memcmp(block + at_name, block_name, 8) != 0)
        return "carries a block that is not an intro's";
    if (get32(block + at_crc) != block_crc(block + at_picture, block_size - at_picture))
        return "carries a damaged intro (its check sum does not match)";
    // The fields gather in a local record, so a refused block leaves the caller's `d` untouched.
    IntroData r{};
    r.picture = block + at_picture;
    r.palette = block + at_palette;
    r.font_sheet = block + at_font;
    r.glyph_width = get16(block + at_glyph_width);
    r.glyph_height = get16(block + at_glyph_height);
    r.scroller_offset = get16(block + at_scroller_offset);
    r.initial_speed = get16(block + at_speed);
    std::memcpy(r.scroll_text, block + at_text, scroll_text_size);
    r.start_effect = block[at_start_effect];
    r.show_effect = block[at_show_effect];
    r.exit_effect = block[at_exit_effect];
    r.start_fade_steps = block[at_start_fade];
    r.show_fade_steps = block[at_show_fade];
    r.line_feeds = block[at_line_feeds];
    r.show_step = get16(block + at_show_step);
    r.exit_step = get16(block + at_exit_step);
    r.end_screen_length = get16(block + at_end_length);
    std::memcpy(r.show_tile_order, block + at_show_tiles, tile_count);
    std::memcpy(r.exit_tile_order, block + at_exit_tiles, tile_count);
    r.end_screen = block + at_end_screen;

    // A matching check sum doesn't prove sensible values, so the limits are still tested from here
    // on.
    for (int i = 0; i < palette_size; ++i)
        if (r.palette[i] > 63) return "carries a damaged intro (a palette value above 63)";
    // A width of 20 makes rows of 340 bytes, so 54 rows (18,360 bytes) fit in 18,500 and 55
    // (18,700) do not. The width stays within a byte because the scroller counts pixels in one.
    if (r.glyph_width < 1 || r.glyph_width > 255 || r.glyph_height < 1 ||
        (screen_width + r.glyph_width) * r.glyph_height > scroll_buffer_size)
        return "carries a damaged intro (its glyph size does not fit the strip)";
    // With 20 rows the strip covers 6,400 bytes, so the largest offset accepted is 57,600.
    if (r.scroller_offset + screen_width * r.glyph_height > screen_size)
        return "carries a damaged intro (its strip lies off the screen)";
    if (r.initial_speed > r.glyph_width) return "carries a damaged intro (a speed that leaves the strip)";
    for (int c = 0; c < 256; ++c) {
        r.glyph_table[c] = get16(block + at_glyphs + 2 * c);
        // Tests the end of the glyph's last row: at 20 x 20 that is 6,100 bytes past its start, so
        // offsets up to 57,900 pass. Codes that the text never uses are tested too.
        if (r.glyph_table[c] + screen_width * (r.glyph_height - 1) + r.glyph_width > screen_size)
            return "carries a damaged intro (a glyph outside the font sheet)";
    }
    // The limit of 24 pairs fills 48 bytes, which leaves room for the closing "$" in the 50-byte
    // text built below.
    if (r.end_screen_length > end_screen_size || r.line_feeds > max_line_feeds)
        return "carries a damaged intro (its end screen is too long)";
    for (int i = 0; i < r.line_feeds; ++i) {
        r.line_feed_text[2 * i] = '\n';
        r.line_feed_text[2 * i + 1] = '\r';
    }
    r.line_feed_text[2 * r.line_feeds] = '$';
    d = r;
    return nullptr;
}

// The pointers in `d` must not lead into `out`, as the clearing below would wipe their data before
// it is copied. Values are written unchecked; read_intro_block does the refusing.
void write_intro_block(const IntroData& d, uint8_t* out) {
    std::memset(out, 0, block_size);
    std::memcpy(out + at_name, block_name, 8);
    std::memcpy(out + at_picture, d.picture, screen_size);
    std::memcpy(out + at_palette, d.palette, palette_size);
    std::memcpy(out + at_font, d.font_sheet, screen_size);
    for (int c = 0; c < 256; ++c) put16(out + at_glyphs + 2 * c, d.glyph_table[c]);
    put16(out + at_glyph_width, d.glyph_width);
    put16(out + at_glyph_height, d.glyph_height);
    put16(out + at_scroller_offset, d.scroller_offset);
    put16(out + at_speed, d.initial_speed);
    std::memcpy(out + at_text, d.scroll_text, scroll_text_size);
    out[at_start_effect] = d.start_effect;
    out[at_show_effect] = d.show_effect;
    out[at_exit_effect] = d.exit_effect;
    out[at_start_fade] = d.start_fade_steps;
    out[at_show_fade] = d.show_fade_steps;
    // Only the count is stored; the reader builds the line-feed text from it again.
    out[at_line_feeds] = d.line_feeds;
    put16(out + at_show_step, d.show_step);
    put16(out + at_exit_step, d.exit_step);
    put16(out + at_end_length, d.end_screen_length);
    std::memcpy(out + at_show_tiles, d.show_tile_order, tile_count);
    std::memcpy(out + at_exit_tiles, d.exit_tile_order, tile_count);
    std::memcpy(out + at_end_screen, d.end_screen, end_screen_size);
    // The sum comes last because it covers every byte from the picture on.
    put32(out + at_crc, block_crc(out + at_picture, block_size - at_picture));
}

}  // namespace intro
