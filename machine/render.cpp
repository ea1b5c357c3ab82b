// What the monitor shows. The picture is made the way the VGA makes it:
// memory through the CRT controller's addressing (start address, line
// compare), pixels or glyphs through the attribute controller's palette and
// the DAC with its PEL mask. Modes, sizes and the character height come from
// the BIOS data area, as the BIOS left them after its last mode set or font
// load; everything a program may change directly comes from the registers.
#include "machine/render.h"


#include <cstdio>
#include <cstring>

#include "machine/atomic_file.h"
#include "machine/display.h"
#include "machine/monitor.h"
#include "machine/png_write.h"
#include "machine/timebase.h"

namespace pc {

namespace {

// A 4-bit colour through the attribute controller: palette register, then
// colour select (bits 7-6 of the DAC index, and bits 5-4 when mode control
// bit 7 asks for them), then the DAC.
Rgb attribute_colour(const SharedState& s, int nibble) {
    uint8_t pal = s.vga.attr[nibble & 15] & 0x3F;
    uint8_t select = s.vga.attr[0x14];
    uint8_t index = (s.vga.attr[0x10] & 0x80) ? uint8_t((pal & 0x0F) | (select & 0x0F) << 4)
                                               : uint8_t(pal | (select & 0x0C) << 4);
    return dac_colour(s, index);
}

uint32_t start_address(const SharedState& s) { return uint32_t(s.vga.crtc[0x0C]) << 8 | s.vga.crtc[0x0D]; }

// In scan lines: bits 0-7 in register 18h, bit 8 in bit 4 of the
// overflow register 07h, bit 9 in bit 6 of the maximum scan line register 09h.
// The scan lines after the one that matches it show memory from address 0,
// the row counter starting afresh.
int line_compare(const SharedState& s) {
    return s.vga.crtc[0x18] | (s.vga.crtc[0x07] & 0x10) << 4 | (s.vga.crtc[0x09] & 0x40) << 3;
}

int bda_word(const SharedState& s, int offset) { return s.bda[offset] | s.bda[offset + 1] << 8; }

int clamp(int v, int lo, int hi, int fallback) { return v < lo || v > hi ? fallback : v; }

struct TextLayout {
    int columns, rows, height;
};

TextLayout text_layout(const SharedState& s) {
    return {clamp(bda_word(s, 0x4A), 1, 132, 80), clamp(s.bda[0x84] + 1, 1, 60, 25),
            clamp(bda_word(s, 0x85), 1, 32, 16)};
}

bool is_text_mode(uint8_t mode) { return mode <= 3 || mode == 7; }

// What scan line y of a text screen shows: the row of cells starting at
// row_start, its line `line`. From the line after line compare on, the
// screen shows memory from address 0.
struct TextLine {
    uint32_t row_start;
    int line;
};

TextLine text_line(const TextLayout& t, uint32_t start, int split, int y) {
    const bool lower = y > split;
    const int line_in_window = lower ? y - split - 1 : y;
    return {(lower ? 0 : start) + uint32_t(line_in_window / t.height * t.columns), line_in_window % t.height};
}

// Whether a cell's foreground shows against its background at all: a
// cursor or a blinking glyph drawn in the background's colour changes nothing.
bool foreground_shows(const SharedState& s, uint8_t attr, bool blink_enabled) {
    const Rgb fg = attribute_colour(s, attr & 0x0F);
    const Rgb bg = attribute_colour(s, blink_enabled ? (attr >> 4) & 0x07 : attr >> 4);
    return fg.r != bg.r || fg.g != bg.g || fg.b != bg.b;
}

void render_text(const SharedState& s, uint8_t mode, uint64_t time_ns, Frame& f) {
    Rgb colour[16];
    for (int i = 0; i < 16; ++i) colour[i] = attribute_colour(s, i);
    render_text_cells(s, mode, time_ns, f, colour, 9);
}

// Mode 13h: one byte a pixel, chained; the CRTC counts in double words.
// 200 rows double-scanned to 400 lines, so line compare counts half rows.
void render_mode13(const SharedState& s, Frame& f) {
    size_frame(f, 320, 200);
    Rgb colour[256];
    for (int i = 0; i < 256; ++i) colour[i] = dac_colour(s, uint8_t(i));
    const uint32_t start = start_address(s) * 4;
    const int split = line_compare(s);
    for (int y = 0; y < 200; ++y) {
        const int scan_line = y * 2;
        const uint32_t row_address = scan_line > split ? uint32_t((scan_line - split - 1) / 2) * 320
                                                       : start + uint32_t(y) * 320;
        uint8_t* out = &f.rgb[size_t(y) * 320 * 3];
        for (int x = 0; x < 320; ++x, out += 3) put(out, colour[s.vram[(row_address + x) % vram_size]]);
    }
}

// The 16-colour planar modes: bit 7-x%8 of byte y*pitch + x/8 in each of
// the four planes makes the pixel's colour number. Plane p's byte o is
// vram[o * 4 + p].
void render_planar(const SharedState& s, Frame& f, int width, int height, int pitch, bool double_scan,
                   uint8_t plane_mask) {
    Rgb colour[16];
    for (int i = 0; i < 16; ++i) colour[i] = attribute_colour(s, i & plane_mask);
    render_planes(s, f, width, height, pitch, double_scan, colour);
}

}  // namespace

void size_frame(Frame& f, int w, int h) {
    f.width = w;
    f.height = h;
    f.rgb.resize(size_t(w) * h * 3);
}

Rgb dac_colour(const SharedState& s, uint8_t index) {
    const uint8_t* c = s.dac.rgb[index & s.dac.pel_mask];
    return {dac_to_8bit(c[0]), dac_to_8bit(c[1]), dac_to_8bit(c[2])};
}

void render_text_cells(const SharedState& s, uint8_t mode, uint64_t time_ns, Frame& f, const Rgb colour[16],
                       int cell_width) {
    const TextLayout t = text_layout(s);
    const int dot_width = t.columns <= 40 ? 2 : 1;  // 40-column modes double each dot
    const int width = t.columns * cell_width * dot_width;
    const int height = t.rows * t.height;
    size_frame(f, width, height);

    const uint8_t* memory = mode == 7 ? s.mono_text : s.colour_text;
    const uint64_t frame = frame_number(time_ns);
    const bool blink_enabled = s.vga.attr[0x10] & 0x08;
    const bool blink_on = (frame / 16) % 2 == 0;   // attribute blink: 16 frames each
    const bool cursor_phase = (frame / 8) % 2 == 0;  // cursor blink: 8 frames each

    const uint32_t start = start_address(s);
    const int split = line_compare(s);
    const uint32_t cursor_at = uint32_t(s.vga.crtc[0x0E]) << 8 | s.vga.crtc[0x0F];
    const int cursor_start = s.vga.crtc[0x0A] & 0x1F;
    const int cursor_end = s.vga.crtc[0x0B] & 0x1F;
    const bool cursor_shown = cursor_phase && !(s.vga.crtc[0x0A] & 0x20) && cursor_start <= cursor_end;
    // Monochrome text underlines foreground 1 on background 0 at this line.
    const int underline = mode == 7 ? s.vga.crtc[0x14] & 0x1F : 32;

    for (int y = 0; y < height; ++y) {
        const TextLine at_y = text_line(t, start, split, y);
        const int line = at_y.line;
        uint8_t* out = &f.rgb[size_t(y) * width * 3];
        for (int column = 0; column < t.columns; ++column) {
            const uint32_t cell = at_y.row_start + uint32_t(column);
            const size_t at = (size_t(cell) * 2) % text_size;
            const uint8_t ch = memory[at];
            const uint8_t attr = memory[(at + 1) % text_size];
            const int fg = attr & 0x0F;
            const int bg = blink_enabled ? (attr >> 4) & 0x07 : attr >> 4;
            uint16_t bits = uint16_t(s.font[ch * 32 + line] << 1);
            if (ch >= 0xC0 && ch <= 0xDF) bits |= (bits >> 1) & 1;  // line graphics: 9th dot repeats the 8th
            if (line == underline && fg == 1 && (attr & 0x70) == 0) bits = 0x1FF;
            if (blink_enabled && (attr & 0x80) && !blink_on) bits = 0;
            if (cursor_shown && cell == cursor_at && line >= cursor_start && line <= cursor_end) bits = 0x1FF;
            for (int dot = 0; dot < cell_width; ++dot) {
                const Rgb c = (bits & (0x100 >> dot)) ? colour[fg] : colour[bg];
                for (int d = 0; d < dot_width; ++d, out += 3) put(out, c);
            }
        }
    }
}

void render_planes(const SharedState& s, Frame& f, int width, int height, int pitch, bool double_scan,
                   const Rgb colour[16]) {
    size_frame(f, width, height);
    const uint32_t start = start_address(s);
    const int split = line_compare(s);
    const uint32_t plane_size = vram_size / 4;
    for (int y = 0; y < height; ++y) {
        const int scan_line = double_scan ? y * 2 : y;
        const uint32_t row_address = scan_line > split
                                         ? uint32_t((scan_line - split - 1) / (double_scan ? 2 : 1)) * pitch
                                         : start + uint32_t(y) * pitch;
        uint8_t* out = &f.rgb[size_t(y) * width * 3];
        for (int x = 0; x < width; x += 8) {
            const uint32_t o = (row_address + uint32_t(x / 8)) % plane_size;
            const uint8_t* planes = &s.vram[o * 4];
            for (int b = 0; b < 8; ++b, out += 3) {
                const int shift = 7 - b;
                const int n = ((planes[0] >> shift) & 1) | ((planes[1] >> shift) & 1) << 1 |
                              ((planes[2] >> shift) & 1) << 2 | ((planes[3] >> shift) & 1) << 3;
                put(out, colour[n]);
            }
        }
    }
}

void render_screen(const SharedState& state, uint64_t time_ns, Frame& frame) {
    if (svga_view(state, time_ns, frame)) return;
    const Adapter& a = adapter_of(state);
    if (a.view && a.view(state, time_ns, frame)) return;
    const uint8_t mode = state.bda[0x49] & 0x7F;
    if (is_text_mode(mode)) return render_text(state, mode, time_ns, frame);
    switch (mode) {
    case 0x13: return render_mode13(state, frame);
    case 0x0D: return render_planar(state, frame, 320, 200, 40, true, 0x0F);
    case 0x0E: return render_planar(state, frame, 640, 200, 80, true, 0x0F);
    case 0x10: return render_planar(state, frame, 640, 350, 80, false, 0x0F);
    case 0x11: return render_planar(state, frame, 640, 480, 80, false, 0x01);
    case 0x12: return render_planar(state, frame, 640, 480, 80, false, 0x0F);
    default:
        // A mode this monitor cannot show yet: a dark screen of text size.
        size_frame(frame, 720, 400);
        std::memset(frame.rgb.data(), 0, frame.rgb.size());
    }
}

PictureMemory picture_memory(const SharedState& s) {
    if (read_once(s.display.banked)) return {s.svga, svga_size, false};
    PictureMemory m{};
    const Adapter& a = adapter_of(s);
    if (a.memory && a.memory(s, m)) return m;
    const uint8_t mode = s.bda[0x49] & 0x7F;
    if (is_text_mode(mode)) return {mode == 7 ? s.mono_text : s.colour_text, text_size, true};
    return {s.vram, vram_size, false};
}

uint64_t blink_phase(const SharedState& s, uint64_t time_ns) {
    const uint8_t mode = s.bda[0x49] & 0x7F;
    if (!is_text_mode(mode)) return 0;
    const TextLayout t = text_layout(s);
    const uint8_t* memory = mode == 7 ? s.mono_text : s.colour_text;
    const bool blink_enabled = s.vga.attr[0x10] & 0x08;
    const uint32_t start = start_address(s);
    const int split = line_compare(s);
    const uint32_t cursor_at = uint32_t(s.vga.crtc[0x0E]) << 8 | s.vga.crtc[0x0F];
    const int cursor_start = s.vga.crtc[0x0A] & 0x1F;
    const int cursor_end = s.vga.crtc[0x0B] & 0x1F;
    const bool cursor_on = !(s.vga.crtc[0x0A] & 0x20) && cursor_start <= cursor_end &&
                           foreground_shows(s, memory[(size_t(cursor_at) * 2 + 1) % text_size], blink_enabled);
    bool cursor_seen = false, blink_seen = false;
    // The scan lines on screen, as render_text draws them.
    for (int y = 0; y < t.rows * t.height && !cursor_seen; ++y) {
        const TextLine at_y = text_line(t, start, split, y);
        const int line = at_y.line;
        const uint32_t row_start = at_y.row_start;
        if (cursor_on && line >= cursor_start && line <= cursor_end && cursor_at >= row_start &&
            cursor_at < row_start + uint32_t(t.columns))
            cursor_seen = true;
        if (!blink_enabled || blink_seen || line != 0) continue;
        for (int column = 0; column < t.columns && !blink_seen; ++column) {
            const size_t at = (size_t(row_start + uint32_t(column)) * 2) % text_size;
            const uint8_t ch = memory[at], attr = memory[(at + 1) % text_size];
            if (!(attr & 0x80) || !foreground_shows(s, attr, true)) continue;
            // A blank glyph blinks unseen (but an underline shows).
            bool inked = mode == 7 && (attr & 0x0F) == 1 && (attr & 0x70) == 0;
            for (int l = 0; l < t.height && !inked; ++l) inked = s.font[ch * 32 + l] != 0;
            blink_seen = inked;
        }
    }
    const uint64_t frame = frame_number(time_ns);
    if (cursor_seen) return 1 + frame / 8;       // the cursor blinks every 8 frames
    if (blink_seen) return 1 + frame / 16 * 2;  // blinking cells every 16
    return 0;
}

std::vector<uint8_t> text_dump(const SharedState& state) {
    const uint8_t mode = state.bda[0x49] & 0x7F;
    const TextLayout t = text_layout(state);
    const uint8_t* memory = mode == 7 ? state.mono_text : state.colour_text;
    const size_t first = is_text_mode(mode) ? size_t(start_address(state)) * 2 : 0;
    std::vector<uint8_t> out(size_t(t.columns) * t.rows * 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = memory[(first + i) % text_size];
    return out;
}

bool read_text_view(const SharedState& s, TextView& v) {
    const uint8_t mode = s.bda[0x49] & 0x7F;
    if (!is_text_mode(mode)) return false;
    const TextLayout t = text_layout(s);
    v.columns = t.columns;
    v.rows = t.rows;
    v.char_height = t.height;
    v.blink_enabled = s.vga.attr[0x10] & 0x08;
    Rgb colour[16];
    const Adapter& a = adapter_of(s);
    for (int i = 0; i < 16; ++i) colour[i] = attribute_colour(s, i);
    if (a.text_colours) a.text_colours(s, colour);
    for (int i = 0; i < 16; ++i) v.colour[i][0] = colour[i].r, v.colour[i][1] = colour[i].g, v.colour[i][2] = colour[i].b;
    const uint8_t* memory = mode == 7 ? s.mono_text : s.colour_text;
    const uint32_t start = start_address(s);
    const int split = line_compare(s);
    const uint32_t cursor_at = uint32_t(s.vga.crtc[0x0E]) << 8 | s.vga.crtc[0x0F];
    v.cursor_column = v.cursor_row = -1;
    v.cursor_start = s.vga.crtc[0x0A] & 0x1F;
    v.cursor_end = s.vga.crtc[0x0B] & 0x1F;
    const bool cursor_on = !(s.vga.crtc[0x0A] & 0x20) && v.cursor_start <= v.cursor_end &&
                           v.cursor_start < t.height;
    for (int row = 0; row < t.rows; ++row) {
        // A row that starts after the line compare value shows memory from address 0.
        const int first_line = row * t.height;
        const bool lower = first_line > split;
        const uint32_t base = lower ? 0 : start;
        const int row_in_window = lower ? (first_line - split - 1) / t.height : row;
        for (int column = 0; column < t.columns; ++column) {
            const uint32_t cell = base + uint32_t(row_in_window * t.columns + column);
            const size_t at = (size_t(cell) * 2) % text_size;
            v.cells[row][column][0] = memory[at];
            v.cells[row][column][1] = memory[(at + 1) % text_size];
            if (cursor_on && cell == cursor_at && v.cursor_row < 0) v.cursor_row = row, v.cursor_column = column;
        }
    }
    return true;
}

bool write_png(const std::string& path, const Frame& frame, std::string& failure) {
    if (frame.rgb.size() != size_t(frame.width) * size_t(frame.height) * 3) {
        failure = "cannot write " + path + ": there is no picture";
        return false;
    }
    PngPicture picture;
    picture.width = frame.width;
    picture.height = frame.height;
    picture.pixels = frame.rgb.data();
    return write_png_file(path, picture, failure);
}

bool write_png(const std::string& path, const Frame& frame) {
    std::string failure;
    return write_png(path, frame, failure);
}

bool write_text_dump(const std::string& path, const SharedState& state, std::string& failure) {
    const std::vector<uint8_t> dump = text_dump(state);
    AtomicFile out;
    if (!atomic_open(out, path) || !atomic_write(out, dump.data(), dump.size()) || !atomic_commit(out)) {
        failure = atomic_failure(out);
        atomic_abandon(out);
        return false;
    }
    return true;
}

}  // namespace pc
