// The video BIOS (INT 10h): mode sets, cursor, fonts, palette calls,
// teletype output and state information.
#include <cstring>

#include "machine/display.h"
#include "machine/internal.h"
#include "machine/rom_font.h"

namespace pc {

namespace {

// Answers video BIOS calls by changing the shared machine state behind S: the BIOS data area, the
// VGA register copies, font memory and display memory. int10_video decodes the registers and hands
// the larger jobs to the video_ functions, which can also be called directly. A mode set writes
// the new geometry into the data area, and the cursor, scroll and teletype code read columns, rows
// and character height back from there. The cursor position lives in the data area too, so
// sync_cursor_registers has to follow a change to it or the CRTC registers fall behind.
struct ModeInfo {
    uint8_t mode;
    bool text;
    uint8_t columns;
    uint16_t width, height;  // pixels of a graphics mode
};

// Text modes carry no pixel size, because their row count is worked out from the selected scan
// lines and the character height.
const ModeInfo modes[] = {
    {0x00, true, 40, 0, 0},     {0x01, true, 40, 0, 0},     {0x02, true, 80, 0, 0},
    {0x03, true, 80, 0, 0},     {0x07, true, 80, 0, 0},     {0x04, false, 40, 320, 200},
    {0x05, false, 40, 320, 200}, {0x06, false, 80, 640, 200}, {0x0D, false, 40, 320, 200},
    {0x0E, false, 80, 640, 200}, {0x10, false, 80, 640, 350}, {0x11, false, 80, 640, 480},
    {0x12, false, 80, 640, 480}, {0x13, false, 40, 320, 200},
};

// Returns null for a mode outside the table. video_set_mode uses that to leave the current screen
// untouched, and text_mode counts such a mode as not text.
const ModeInfo* find_mode(uint8_t m) {
    for (const ModeInfo& i : modes)
        if (i.mode == m) return &i;
    return nullptr;
}

// The copy through memcpy lets a word sit at an odd offset, such as the column count at 4Ah or the
// height at 85h, without a misaligned access.
void put16(int offset, uint16_t v) { std::memcpy(S->bda + offset, &v, 2); }
uint16_t get16(int offset) {
    uint16_t v;
    std::memcpy(&v, S->bda + offset, 2);
    return v;
}

bool text_mode() {
    const ModeInfo* i = find_mode(S->bda[0x49]);
    return i && i->text;
}

// Font memory is eight blocks of 8192 bytes, 256 glyph slots of 32 bytes each. Character 65 of
// block 0 thus starts at byte 2080. The slot is cleared first so that lines below a short glyph
// are blank, and characters past 255 are dropped. The height must not exceed 32, or the copy would
// run into the next slot.
void load_font_block(const uint8_t* glyphs, int height, int first, int count, int block) {
    for (int c = 0; c < count && first + c < 256; ++c) {
        uint8_t* dst = S->font + (block & 7) * 8192 + (first + c) * 32;
        std::memset(dst, 0, 32);
        std::memcpy(dst, glyphs + c * height, size_t(height));
    }
}

// After a font load the text screen's geometry follows the character height.
void set_character_height(int height) {
    int lines = S->vga.scan_lines_400 == 2 ? 400 : S->vga.scan_lines_400 == 1 ? 350 : 200;
    // With 400 scan lines a height of 16 gives 25 rows and a height of 8 gives 50; 350 lines at
    // height 14 give 25.
    int rows = lines / height;
    S->bda[0x84] = uint8_t(rows - 1);
    put16(0x85, uint16_t(height));
    put16(0x4C, uint16_t(rows * screen_columns() * 2));
    // The low five bits hold the height less one. The top three are kept because bit 6 belongs to
    // the line compare value that the mode set puts there.
    S->vga.crtc[0x09] = uint8_t((S->vga.crtc[0x09] & 0xE0) | (height - 1));
}

// Moves a rectangle of text cells and fills the freed rows with blanks in attr. Coordinates are
// 0-based and inclusive; the bottom and right edges are cut to the screen, and an empty rectangle
// does nothing.
void scroll(bool up, int lines, uint8_t attr, int top, int left, int bottom, int right) {
    int cols = screen_columns();
    uint8_t* base = text_base();
    if (bottom >= screen_rows()) bottom = screen_rows() - 1;
    if (right >= cols) right = cols - 1;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // Zero lines, or more than the rectangle holds, blanks the whole rectangle, since no row is
    // then left to move.
    if (lines == 0 || lines > height) lines = height;
    auto cell = [&](int row, int col) { return base + (row * cols + col) * 2; };
    // Rows are copied from the top down so that a source row is read before it is overwritten.
    // Scrolling rows 0-24 by one copies rows 1-24 onto 0-23 and blanks row 24. The downward case
    // runs the other way for the same reason.
    if (up) {
        for (int r = top; r <= bottom - lines; ++r)
            std::memmove(cell(r, left), cell(r + lines, left), size_t(right - left + 1) * 2);
        for (int r = bottom - lines + 1; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) cell(r, c)[0] = ' ', cell(r, c)[1] = attr;
    } else {
        for (int r = bottom; r >= top + lines; --r)
            std::memmove(cell(r, left), cell(r - lines, left), size_t(right - left + 1) * 2);
        for (int r = top; r < top + lines; ++r)
            for (int c = left; c <= right; ++c) cell(r, c)[0] = ' ', cell(r, c)[1] = attr;
    }
}

// A glyph of the 8x8 font drawn into mode 13h at a character cell.
void draw_graphics_char(uint8_t ch, int row, int col, uint8_t colour) {
    if (S->bda[0x49] != 0x13) return;
    // Clear glyph bits are written as colour 0, so the character replaces its whole 8x8 cell
    // instead of being laid over the picture.
    for (int y = 0; y < 8; ++y) {
        uint8_t bits = rom_font_8x8[ch * 8 + y];
        for (int x = 0; x < 8; ++x)
            S->vram[(row * 8 + y) * 320 + col * 8 + x] = (bits & (0x80 >> x)) ? colour : 0;
    }
}

void beep() {
    // A short tone through the speaker, as the BIOS gives for a bell.
    uint16_t saved = S->pit.ch[2].reload;
    // B6h programs channel 2 as a square wave with the count sent low byte first: 33h, then 05h,
    // makes 0533h = 1331, and 1193182 / 1331 is about 896.
    pit_write(0x43, 0xB6);
    pit_write(0x42, 0x33);
    pit_write(0x42, 0x05);  // about 896 Hz
    uint8_t gate = S->port61;
    // Bits 0 and 1 open the channel 2 gate and connect it to the speaker. The old port value is
    // put back afterwards, so a tone that was already on stays on.
    S->port61 = gate | 3;
    speaker_update();
    // The call blocks for 120 ms of machine time, but wait_until keeps servicing interrupts
    // meanwhile.
    wait_until(now_ns() + 120'000'000);
    S->port61 = gate;
    speaker_update();
    S->pit.ch[2].reload = saved;
}

}  // namespace

// Mode 7 has its own text memory. The choice follows the mode byte in the data area, so that byte
// must be up to date before text is touched.
uint8_t* text_base() { return S->bda[0x49] == 0x07 ? S->mono_text : S->colour_text; }
// A zero column count is read as 80, which keeps the cell arithmetic usable when no width has been
// stored.
int screen_columns() { return get16(0x4A) ? get16(0x4A) : 80; }
int screen_rows() { return S->bda[0x84] + 1; }
uint8_t char_height() { return uint8_t(get16(0x85)); }

// The CRTC takes the cursor as a cell number, high byte in register 0Eh and low byte in 0Fh. Row
// 24, column 79 of 80 is cell 1999 = 07CFh, giving 07h and CFh.
void sync_cursor_registers() {
    uint16_t pos = uint16_t(S->bda[0x51] * screen_columns() + S->bda[0x50]);
    S->vga.crtc[0x0E] = uint8_t(pos >> 8);
    S->vga.crtc[0x0F] = uint8_t(pos);
}

// Bit 7 of the mode asks for display memory to be kept; the rest is the mode number. The adapter's
// banked mode takes a separate path and returns early. A mode that is not known is refused before
// anything is changed.
void video_set_mode(uint8_t mode) {
    service();
    bool keep = mode & 0x80;
    mode &= 0x7F;
    const Adapter& a = adapter();
    if (a.banked_mode && mode == a.banked_mode) {
        svga_set_banked_mode(mode, 640, 480, 640, keep);
        if (a.mode_set) a.mode_set(mode);
        return;
    }
    const ModeInfo* info = find_mode(mode);
    if (!info || (a.knows && !a.knows(mode))) return;  // the BIOS ignores a mode it does not know
    S->display.banked = 0;
    uint8_t* bda = S->bda;
    // The mode and column count go in first because text_base and screen_columns, used further
    // down, depend on them.
    bda[0x49] = mode;
    put16(0x4A, info->columns);
    // Bits 4 and 5 of the equipment word give the initial display: both set for monochrome, 20h
    // for 80-column colour.
    put16(0x10, uint16_t((get16(0x10) & ~0x30) | (mode == 7 ? 0x30 : 0x20)));
    for (int p = 0; p < 16; ++p) bda[0x50 + p] = 0;
    bda[0x62] = 0;
    put16(0x4E, 0);
    // Port address of the CRTC, by which programs find the registers of the current display; bit 0
    // of misc_output below agrees with it.
    put16(0x63, mode == 7 ? 0x3B4 : 0x3D4);
    Vga& v = S->vga;
    std::memset(v.crtc, 0, sizeof v.crtc);
    std::memset(v.attr, 0, sizeof v.attr);
    static const uint8_t ega_attr[16] = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    for (int i = 0; i < 16; ++i) v.attr[i] = mode == 0x13 ? uint8_t(i) : ega_attr[i];
    if (mode == 7) {
        // Monochrome folds the sixteen attribute colours into four values: 0 stays 0, 1-7 give
        // 08h, 8 gives 10h and 9-15 give 18h.
        for (int i = 0; i < 16; ++i) v.attr[i] = i == 0 ? 0 : i < 8 ? 0x08 : i == 8 ? 0x10 : 0x18;
    }
    v.attr[0x10] = info->text ? (mode == 7 ? 0x0E : 0x0C) : mode == 0x13 ? 0x41 : 0x01;
    v.attr[0x12] = 0x0F;
    v.attr_index = 0x20;
    // The next write to the attribute port will be taken as an index, not as data.
    v.attr_flipflop = 0;
    v.crtc[0x07] = 0x10;  // line compare bit 8
    // Together with bit 8 in register 07h and bit 9 in register 09h this makes the line compare
    // 3FFh = 1023, below the last scan line, so the screen is not split.
    v.crtc[0x18] = 0xFF;
    v.seq[2] = 0x0F;
    v.seq[4] = mode == 0x13 ? 0x0E : info->text ? 0x02 : 0x06;
    std::memset(v.gc, 0, sizeof v.gc);
    v.gc[5] = mode == 0x13 ? 0x40 : 0x00;
    v.gc[7] = 0x0F;
    v.gc[8] = 0xFF;
    v.gc[6] = info->text ? 0x0E : 0x05;
    v.misc_output = mode == 7 ? 0x66 : 0x67;
    load_default_dac(mode);
    if (info->text) {
        // An adapter with a fixed text resolution overrides the scan lines a program has selected.
        if (a.text_lines) S->vga.scan_lines_400 = a.text_lines == 200 ? 0 : 1;
        int height = S->vga.scan_lines_400 == 2 ? 16 : S->vga.scan_lines_400 == 1 ? 14 : 8;
        if (height == 16) load_font_block(rom_font_8x16, 16, 0, 256, 0);
        else if (height == 14) load_font_block(rom_font_8x14, 14, 0, 256, 0);
        else load_font_block(rom_font_8x8, 8, 0, 256, 0);
        // This has to come before set_character_height, which keeps the top bits and fills in the
        // low ones.
        v.crtc[0x09] = 0x40;  // line compare bit 9
        set_character_height(height);
        bda[0x89] = uint8_t((bda[0x89] & ~0x90) | (height == 16 ? 0x10 : 0));
        if (!keep) {
            uint8_t* base = text_base();
            for (size_t i = 0; i < text_size; i += 2) base[i] = ' ', base[i + 1] = 0x07;
        }
        // The character height must already be stored, because the shape is scaled by it.
        video_set_cursor_shape(0x0607);
    } else {
        // A 480-line mode gets 480 / 16 - 1 = 29 as its last row, and a 200-line mode 200 / 8 - 1
        // = 24.
        S->bda[0x84] = uint8_t(info->height / (info->height >= 350 ? 16 : 8) - 1);
        put16(0x85, info->height >= 350 ? 16 : 8);
        put16(0x4C, mode == 0x13 ? 0xFA00 : 0x4000);
        // The low bits hold the repeat count less one: mode 13h shows each of its 200 lines twice.
        v.crtc[0x09] = mode == 0x13 ? 0x41 : 0x40;
        if (!keep) std::memset(S->vram, 0, vram_size);
        load_font_block(rom_font_8x8, 8, 0, 256, 0);
    }
    sync_cursor_registers();
    if (a.mode_set) a.mode_set(mode);
}

uint8_t video_get_mode() {
    service();
    return S->bda[0x49];
}

uint8_t video_columns() { return uint8_t(screen_columns()); }

void video_set_cursor_shape(uint16_t cx) {
    service();
    uint8_t start = high(cx), end = low(cx);
    // The data area keeps the shape as the caller gave it, so video_cursor_shape returns that and
    // not the adjusted lines sent to the CRTC.
    S->bda[0x60] = end;
    S->bda[0x61] = start;
    // The VGA BIOS's cursor emulation moves a CGA-style shape to the foot of
    // a taller character cell: 0607h and 0708h both become lines 13-14 of 16.
    int h = char_height();
    // Bit 5 of the start line hides the cursor, so such a shape passes unchanged, as does one that
    // already reaches the foot of the cell. For 0607h at height 16, s = 6 - 7 + 15 = 14 and e =
    // 15, then both drop by one to 13 and 14.
    if (!(start & 0x20) && h > 8 && start <= end && end < h - 2) {
        int s = start - end + (h - 1), e = h - 1;
        if (h > 12) --s, --e;
        start = uint8_t(s < 0 ? 0 : s);
        end = uint8_t(e);
    }
    S->vga.crtc[0x0A] = start;
    S->vga.crtc[0x0B] = end;
}

uint16_t video_cursor_shape() { return word(S->bda[0x61], S->bda[0x60]); }

void video_set_cursor(uint8_t row, uint8_t column) {
    service();
    S->bda[0x50] = column;
    S->bda[0x51] = row;
    sync_cursor_registers();
}

void video_get_cursor(uint8_t& row, uint8_t& column) {
    service();
    column = S->bda[0x50];
    row = S->bda[0x51];
}

// Stores 0, 1 or 2 for 200, 350 or 400 lines, with larger values taken as 2. No font or row count
// changes here; the next text mode set or character height change picks the value up.
void video_select_scan_lines(uint8_t al) {
    service();
    S->vga.scan_lines_400 = al > 2 ? 2 : al;
}

void video_load_rom_font_8x8() {
    service();
    load_font_block(rom_font_8x8, 8, 0, 256, 0);
    set_character_height(8);
}

void video_load_rom_font_8x14() {
    service();
    load_font_block(rom_font_8x14, 14, 0, 256, 0);
    set_character_height(14);
}

void video_load_rom_font_8x16() {
    service();
    load_font_block(rom_font_8x16, 16, 0, 256, 0);
    set_character_height(16);
}

// Loads glyphs without changing the screen geometry; a caller that wants new rows calls
// set_character_height as well. The height limit is the size of a glyph slot, and rejected
// arguments leave the font as it was.
void video_load_user_font(const uint8_t* data, int height, int first, int count, int block) {
    service();
    if (height < 1 || height > 32 || first < 0 || count < 0) return;
    load_font_block(data, height, first, count, block);
}

// Writes at the page 0 cursor and handles bell, backspace, line feed and carriage return. It does
// not call service itself; video_tty does that first.
void tty_write(uint8_t ch, bool) {
    int cols = screen_columns(), rows = screen_rows();
    int col = S->bda[0x50], row = S->bda[0x51];
    switch (ch) {
    case 7: beep(); return;
    // Backspace moves the cursor without erasing and stops at column 0.
    case 8: if (col > 0) --col; break;
    case 10: ++row; break;
    case 13: col = 0; break;
    default:
        // The attribute byte is left alone, so text takes the colours already in the cell.
        if (text_mode()) text_base()[(row * cols + col) * 2] = ch;
        else draw_graphics_char(ch, row, col, 7);
        if (++col >= cols) {
            col = 0;
            ++row;
        }
    }
    if (row >= rows) {
        row = rows - 1;
        if (text_mode()) {
            // The new bottom row takes its attribute from the old one, read at the cursor column
            // before the scroll moves it.
            uint8_t attr = text_base()[(row * cols + col) * 2 + 1];
            scroll(true, 1, attr, 0, 0, rows - 1, cols - 1);
        } else if (S->bda[0x49] == 0x13) {
            // One character row is 8 lines of 320 bytes, so the lower 192 lines move up and the
            // last 8 are cleared.
            std::memmove(S->vram, S->vram + 320 * 8, 320 * 192);
            std::memset(S->vram + 320 * 192, 0, 320 * 8);
        }
    }
    S->bda[0x50] = uint8_t(col);
    S->bda[0x51] = uint8_t(row);
    sync_cursor_registers();
}

void video_tty(uint8_t ch) {
    service();
    tty_write(ch);
}

uint16_t int10_video(Registers& r) {
    uint8_t ah = high(r.ax), al = low(r.ax);
    switch (ah) {
    case 0x00: video_set_mode(al); break;
    case 0x01: video_set_cursor_shape(r.cx); break;
    case 0x02: video_set_cursor(high(r.dx), low(r.dx)); break;
    case 0x03:
        r.dx = word(S->bda[0x51], S->bda[0x50]);
        r.cx = video_cursor_shape();
        break;
    // Page selection is accepted and ignored, so the active page stays 0.
    case 0x05: break;
    case 0x06:
    case 0x07:
        if (text_mode()) scroll(ah == 6, al, high(r.bx), high(r.cx), low(r.cx), high(r.dx), low(r.dx));
        break;
    case 0x08: {
        const uint8_t* c = text_base() + (S->bda[0x51] * screen_columns() + S->bda[0x50]) * 2;
        r.ax = word(c[1], c[0]);
        break;
    }
    case 0x09:
    case 0x0A: {
        uint8_t* c = text_base() + (S->bda[0x51] * screen_columns() + S->bda[0x50]) * 2;
        uint8_t* end = text_base() + text_size;
        // The run may pass the end of a row but stops at the end of text memory. The cursor does
        // not move, and function 0Ah keeps the attributes.
        for (int i = 0; i < r.cx && c < end; ++i, c += 2) {
            c[0] = al;
            if (ah == 9) c[1] = low(r.bx);
        }
        break;
    }
    case 0x0E: video_tty(al); break;
    case 0x0F: r.ax = word(uint8_t(screen_columns()), S->bda[0x49]); r.bx = word(0, low(r.bx)); break;
    case 0x10:
        switch (al) {
        case 0x00: if (low(r.bx) < 16) S->vga.attr[low(r.bx)] = high(r.bx); break;
        case 0x01: S->vga.attr[0x11] = high(r.bx); break;
        case 0x02: {
            const uint8_t* t = far_pointer(r.es, r.dx);
            for (int i = 0; i < 16; ++i) S->vga.attr[i] = t[i];
            // The table has 17 bytes: sixteen palette entries, then the border colour.
            S->vga.attr[0x11] = t[16];
            break;
        }
        case 0x03:
            // Bit 3 chooses what attribute bit 7 means: blinking when set, bright backgrounds when
            // clear.
            if (low(r.bx)) S->vga.attr[0x10] |= 0x08;
            else S->vga.attr[0x10] &= uint8_t(~0x08);
            break;
        case 0x07: r.bx = word(S->vga.attr[low(r.bx) & 0x1F], low(r.bx)); break;
        case 0x10:
            dac_set(low(r.bx), high(r.dx), high(r.cx), low(r.cx));
            break;
        case 0x12: {
            const uint8_t* t = far_pointer(r.es, r.dx);
            // Blocks of DAC entries are cut off at entry 255, so a start of 250 with a count of 10
            // sets six.
            for (int i = 0; i < r.cx && r.bx + i < 256; ++i)
                dac_set(uint8_t(r.bx + i), t[i * 3], t[i * 3 + 1], t[i * 3 + 2]);
            break;
        }
        case 0x15:
            r.dx = word(S->dac.rgb[low(r.bx)][0], low(r.dx));
            r.cx = word(S->dac.rgb[low(r.bx)][1], S->dac.rgb[low(r.bx)][2]);
            break;
        case 0x17: {
            uint8_t* t = far_pointer(r.es, r.dx);
            for (int i = 0; i < r.cx && r.bx + i < 256; ++i)
                for (int c = 0; c < 3; ++c) t[i * 3 + c] = S->dac.rgb[r.bx + i][c];
            break;
        }
        }
        break;
    case 0x11:
        switch (al) {
        case 0x00:
        case 0x10:
            video_load_user_font(far_pointer(r.es, r.bp), high(r.bx), r.dx, r.cx, low(r.bx));
            if (al == 0x10) set_character_height(high(r.bx));
            break;
        case 0x11: video_load_rom_font_8x14(); break;
        case 0x14: video_load_rom_font_8x16(); break;
        case 0x12: video_load_rom_font_8x8(); break;
        case 0x30:
            r.cx = char_height();
            r.dx = word(high(r.dx), S->bda[0x84]);
            break;
        }
        break;
    case 0x12:
        if (low(r.bx) == 0x30) {
            video_select_scan_lines(al);
            // AL = 12h tells the caller that the function is supported.
            r.ax = word(ah, 0x12);
        } else if (low(r.bx) == 0x10) {
            r.bx = 0x0003;  // colour, 256 KB
            r.cx = 0x0009;
        }
        break;
    case 0x4F:
        // Without VESA, AX goes back unchanged, and a caller looking for 4Fh in AL sees that there
        // is no support.
        if (S->display.vesa) return int10_vesa(r);
        break;
    case 0x1A:
        if (al == 0 && adapter().vga_class) {
            r.ax = 0x001A;
            r.bx = 0x0008;  // VGA with colour display
        }
        break;
    case 0x1B: {
        if (!adapter().vga_class) break;  // the state information is the VGA BIOS's
        uint8_t* t = far_pointer(r.es, r.di);
        std::memset(t, 0, 64);
        t[4] = S->bda[0x49];
        std::memcpy(t + 5, S->bda + 0x4A, 2);
        std::memcpy(t + 7, S->bda + 0x4C, 2);
        std::memcpy(t + 11, S->bda + 0x50, 16);
        t[27] = S->bda[0x60];
        t[28] = S->bda[0x61];
        t[30] = S->bda[0x62];
        t[34] = uint8_t(S->bda[0x84] + 1);
        std::memcpy(t + 35, S->bda + 0x85, 2);
        t[37] = 0x08;
        t[39] = 0x10;  // 16 colours
        t[42] = S->vga.scan_lines_400;
        r.ax = word(ah, 0x1B);
        break;
    }
    }
    return flag_interrupt;
}

}  // namespace pc
