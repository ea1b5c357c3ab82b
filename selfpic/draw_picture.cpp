// draw_picture: the picture's lines from the top down, as many as the
// screen has rows, each cut at the screen's right edge. Stored lines are
// copied, coded lines decoded with the PCX run-length scheme. The source
// never reads past the end of the program image: a picture whose data runs
// out stops at the last whole line.
#include "selfpic/picture.h"

#include "machine/pc.h"
#include "selfpic/adapters.h"
#include "selfpic/flow.h"
#include "selfpic/selfpic_state.h"

namespace selfpic {

namespace {

constexpr uint16_t sequencer_index = 0x3C4, sequencer_data = 0x3C5;
constexpr uint8_t map_mask = 0x02;

// Where the bytes of one line or plane line go.
struct Destination {
    uint16_t segment, offset;
    bool crossing;  // banked line that may pass FFFFh: byte by byte, with the bank test
};

void put_byte(Destination& d, uint8_t value) {
    if (d.segment == 0xA000 && !selfpic_state.run.banked) pc::vga_write(d.offset, value);
    else *pc::far_pointer(d.segment, d.offset) = value;
    if (d.crossing && d.offset == 0xFFFF) select_bank(uint16_t(selfpic_state.adapter.current_bank + 1));
    ++d.offset;
}

// Copies C bytes from `from`. A banked line that cannot cross goes as one block.
void copy_line(Destination d, uint32_t from) {
    const uint8_t* src = program_image.bytes + from;
    if (selfpic_state.run.banked && !d.crossing) {
        uint8_t* dst = pc::far_pointer(d.segment, d.offset);
        for (uint16_t i = 0; i < selfpic_state.work.copy_count; ++i) dst[i] = src[i];
        return;
    }
    for (uint16_t i = 0; i < selfpic_state.work.copy_count; ++i) put_byte(d, src[i]);
}

bool next_source_byte(uint8_t& b) {
    if (selfpic_state.work.source >= program_image.size) {
        selfpic_state.work.exhausted = true;
        return false;
    }
    b = program_image.bytes[selfpic_state.work.source++];
    ++selfpic_state.work.advance;
    return true;
}

// L bytes of output, of which the first C are written; a run past the end
// of the plane line is dropped there. A count of 0 (C0h) is a run of none.
void decode_rle_line(Destination d) {
    uint16_t out = 0;
    while (out < selfpic_state.work.stored_length) {
        uint8_t b, v;
        if (!next_source_byte(b)) return;
        uint16_t n = 1;
        v = b;
        if ((b & 0xC0) == 0xC0) {
            n = b & 0x3F;
            if (!next_source_byte(v)) return;
        }
        for (; n > 0 && out < selfpic_state.work.stored_length; --n, ++out)
            if (out < selfpic_state.work.copy_count) put_byte(d, v);
    }
}

void write_line_part(Destination d, uint32_t stored_part) {
    if (selfpic_state.picture.compression == compression_rle) decode_rle_line(d);
    else copy_line(d, stored_part);
}

void select_map_mask(uint8_t planes) {
    pc::outb(sequencer_index, map_mask);
    pc::outb(sequencer_data, planes);
}

}  // namespace

void draw_picture() {
    const bool planar = selfpic_state.picture.plane_count >= 2 && selfpic_state.picture.plane_count <= 4;
    const bool coded = selfpic_state.picture.compression == compression_rle;
    selfpic_state.work = DrawWork{};
    if (planar) {
        selfpic_state.work.stored_length = uint16_t((uint32_t(selfpic_state.picture.width) + 7) / 8);
        selfpic_state.work.advance = uint32_t(selfpic_state.work.stored_length) * selfpic_state.picture.plane_count;
    } else {
        selfpic_state.work.stored_length = selfpic_state.picture.bytes_per_line;
        selfpic_state.work.advance = selfpic_state.work.stored_length;
    }
    const uint16_t screen_line = selfpic_state.screen.screen_bytes_per_line;
    selfpic_state.work.copy_count =
        selfpic_state.work.stored_length < screen_line ? selfpic_state.work.stored_length : screen_line;
    selfpic_state.work.source = selfpic_state.picture.pixel_data;
    const uint32_t stored_advance = selfpic_state.work.advance;
    const int screen_rows = selfpic_state.screen.screen_rows;
    const int rows = selfpic_state.run.banked && screen_rows > max_banked_lines ? max_banked_lines : screen_rows;
    const int plain_rows = rows > max_plain_lines ? max_plain_lines : rows;

    for (int y = 0; y < (selfpic_state.run.banked ? rows : plain_rows) && y < selfpic_state.picture.height; ++y) {
        const uint32_t line_start = selfpic_state.work.source;
        if (coded) selfpic_state.work.advance = 0;
        else if (line_start + stored_advance > program_image.size) return;
        Destination d{selfpic_state.screen.video_segment, 0, false};
        if (selfpic_state.run.banked) {
            const uint16_t bank_word = selfpic_state.screen.line_table[2 * y + 1];
            select_bank(uint8_t(bank_word));
            d = Destination{0xA000, selfpic_state.screen.line_table[2 * y], (bank_word >> 8) != 0};
        } else {
            d.offset = selfpic_state.screen.line_table[y];
        }
        if (planar && !selfpic_state.run.banked) {
            for (uint16_t p = 0; p < selfpic_state.picture.plane_count; ++p) {
                select_map_mask(uint8_t(1 << p));
                write_line_part(d, line_start + uint32_t(p) * selfpic_state.work.stored_length);
                if (selfpic_state.work.exhausted) break;
            }
            select_map_mask(0x0F);
        } else {
            write_line_part(d, line_start);
        }
        if (selfpic_state.work.exhausted) return;
        if (!coded) selfpic_state.work.source = line_start + selfpic_state.work.advance;
    }
}

}  // namespace selfpic
