#!/usr/bin/env python3
"""Makes machine/rom_font.cpp: the VGA BIOS ROM fonts, 8x16, 8x14 and 8x8, code page 437.

Glyph data comes from the public-domain VGA console fonts of Debian's
console-setup-linux package (/usr/share/consolefonts/Uni2-VGA16.psf.gz,
-VGA14 and -VGA8, with FullGreek-VGA16/-VGA14/-VGA8 of the same family for the
glyphs that Uni2 lacks), looked up through their Unicode tables. Those
fonts draw several glyphs as stand-ins of others (double box lines as
single ones, arrows for triangles, box corners for Greek letters); a
glyph that a font shares with another code page 437 character is not
taken from it. Shade, block and box-drawing glyphs are drawn here by
rule, so they tile without seams, and the few glyphs no source has are
drawn here by hand.

    python3 tools/romfont/make_rom_font.py machine/rom_font.cpp [--sheet sheet.png]
    python3 tools/romfont/make_rom_font.py --check machine/rom_font.cpp

--check compares the committed file with what the fonts give now: exit 0
when equal, 1 when not, 77 when the console fonts are not installed.
"""
import gzip
import os
import struct
import sys
import zlib

FONT_DIR = '/usr/share/consolefonts'
SOURCES = {16: ['Uni2-VGA16.psf.gz', 'FullGreek-VGA16.psf.gz'],
           14: ['Uni2-VGA14.psf.gz', 'FullGreek-VGA14.psf.gz'],
           8: ['Uni2-VGA8.psf.gz', 'FullGreek-VGA8.psf.gz']}
# Row of the single horizontal box line (double lines at it and two above).
BOX_MIDDLE = {16: 7, 14: 6, 8: 4}
# Rows of the upper half block.
HALF_TOP = {16: 7, 14: 7, 8: 4}

# Unicode for the control-code glyphs 01h-1Fh; 7Fh is U+2302.
CONTROL = ('\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b'
           '\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f'
           '\u2194\u25b2\u25bc')
# Other names a font may file a glyph under.
ALTERNATES = {0x10: ['\u25b6'], 0x11: ['\u25c0'], 0x07: ['\u2219'], 0xE1: ['\u03b2'],
              0xE6: ['\u03bc'], 0xEE: ['\u2208'], 0xF9: ['\u2022'], 0xFA: ['\u00b7'],
              0xFE: ['\u25a0']}
BLANK = (0x00, 0x20, 0xFF)
# Glyphs a source files under a code page 437 character but draws as another
# (FullGreek-VGA14 has a copyright sign for superscript n).
MISDRAWN = {('FullGreek-VGA14.psf.gz', 0xFC)}


def unicode_of(code):
    if 1 <= code < 32:
        return CONTROL[code - 1]
    if code == 0x7F:
        return '\u2302'
    return bytes([code]).decode('cp437')


def load_psf(path):
    data = gzip.open(path).read()
    if data[:2] == b'\x36\x04':
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        size, pos, psf2 = height, 4, False
        has_table = mode & 2
    elif data[:4] == b'\x72\xb5\x4a\x86':
        _, header, flags, count, size, height, width = struct.unpack_from('<7I', data, 4)
        if width != 8:
            raise SystemExit(f'{path}: glyphs are {width} wide, not 8')
        pos, psf2, has_table = header, True, flags & 1
    else:
        raise SystemExit(f'{path}: not a PSF font')
    glyphs = [data[pos + i * size: pos + (i + 1) * size] for i in range(count)]
    table = {}
    pos += count * size
    if has_table:
        for index in range(count):
            if psf2:
                end = data.index(b'\xff', pos)
                entry = data[pos:end]
                pos = end + 1
                text = entry.split(b'\xfe')[0].decode('utf-8')
                for ch in text:
                    table.setdefault(ord(ch), index)
            else:
                while True:
                    (u,) = struct.unpack_from('<H', data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u != 0xFFFE:
                        table.setdefault(u, index)
    return height, glyphs, table


def glyph_from(font, code):
    """The glyph of `code` in `font`, or None when the font lacks it or
    uses that glyph for another code page 437 character too."""
    _, glyphs, table = font
    names = [unicode_of(code)] + ALTERNATES.get(code, [])
    index = next((table[ord(n)] for n in names if ord(n) in table), None)
    if index is None:
        return None
    for other in range(256):
        if other == code or other in BLANK:
            continue
        if table.get(ord(unicode_of(other))) == index:
            return None
    return glyphs[index]


# ------------------------------------------------------------ drawn by rule
# Box-drawing glyphs as their four arms (up, down, left, right): 0 none,
# 1 single line, 2 double line.
BOX = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}


def draw_box(height, arms):
    """Lines as on the VGA: vertical lines two pixels wide (single at
    columns 3-4, double at 2-3 and 5-6), horizontal lines one pixel high
    (single on the lower line of the double pair)."""
    up, down, left, right = arms
    mid = BOX_MIDDLE[height]
    pix = [[0] * 8 for _ in range(height)]

    def put(x, y):
        pix[y][x] = 1

    if 2 in arms and all(a in (0, 2) for a in arms):
        # Double lines only: walls around the union of the "pipes" that
        # run between each arm's two lines.
        inside = set()
        if up:
            inside |= {(4, y) for y in range(0, mid)}
        if down:
            inside |= {(4, y) for y in range(mid - 1, height)}
        if left:
            inside |= {(x, mid - 1) for x in range(0, 5)}
        if right:
            inside |= {(x, mid - 1) for x in range(4, 8)}
        for y in range(height):
            for x in range(8):
                if (x, y) in inside:
                    continue
                if any(abs(x - ix) <= 2 and abs(y - iy) <= 1 for ix, iy in inside):
                    put(x, y)
        return [bits(row) for row in pix]

    horizontal = max(left, right)
    vertical = max(up, down)
    rows = [mid] if horizontal <= 1 else [mid - 2, mid]
    cols = [3, 4] if vertical <= 1 else [2, 3, 5, 6]
    # How far the lines of one direction reach into the crossing: to the
    # far line of the other direction, unless the other direction runs
    # straight through with double lines and this one only comes from one side.
    h_through = left == 2 and right == 2
    v_through = up == 2 and down == 2
    top = rows[0] if not (h_through and not (up and down)) else rows[-1]
    bottom = rows[-1] if not (h_through and not (up and down)) else rows[0]
    if horizontal == 0:
        top, bottom = mid, mid
    left_reach = cols[0] if not (v_through and not (left and right)) else cols[-1]
    right_reach = cols[-1] if not (v_through and not (left and right)) else cols[0]
    if vertical == 0:
        left_reach, right_reach = 3, 4
    if up:
        end = bottom if not (h_through and not down) else top
        for y in range(0, end + 1):
            for x in cols:
                put(x, y)
    if down:
        start = top if not (h_through and not up) else bottom
        for y in range(start, height):
            for x in cols:
                put(x, y)
    if left:
        end = right_reach if not (v_through and not right) else left_reach
        for y in rows:
            for x in range(0, end + 1):
                put(x, y)
    if right:
        start = left_reach if not (v_through and not left) else right_reach
        for y in rows:
            for x in range(start, 8):
                put(x, y)
    return [bits(row) for row in pix]


def bits(row):
    value = 0
    for x, on in enumerate(row):
        if on:
            value |= 0x80 >> x
    return value


def draw_shade_or_block(height, code):
    half_top = HALF_TOP[height]
    if code == 0xB0:
        pattern = (0x22, 0x88) if height == 8 else (0x11, 0x44)
    elif code == 0xB1:
        pattern = (0x55, 0xAA)
    elif code == 0xB2:
        pattern = (0x77, 0xDD) if height == 8 else (0xDD, 0x77)
    else:
        pattern = None
    if pattern:
        return [pattern[y % 2] for y in range(height)]
    if code == 0xDB:
        return [0xFF] * height
    if code == 0xDC:
        return [0x00 if y < half_top else 0xFF for y in range(height)]
    if code == 0xDD:
        return [0xF0] * height
    if code == 0xDE:
        return [0x0F] * height
    if code == 0xDF:
        return [0xFF if y < half_top else 0x00 for y in range(height)]
    return None


# ------------------------------------------------------------ drawn by hand
# 8x8 glyphs that the 8-line sources lack or only stand in for.
HAND_8 = {
    0x9E: ['#####...', '##..##..', '##..##..', '#####.#.', '##...##.', '##..####',
           '##...##.', '##...###'],
    0xA9: ['........', '........', '######..', '##......', '##......', '........',
           '........', '........'],
    0xE0: ['........', '........', '.###.##.', '##.###..', '##..#...', '##.###..',
           '.###.##.', '........'],
    0xE2: ['######..', '##......', '##......', '##......', '##......', '##......',
           '##......', '........'],
    0xE3: ['........', '#######.', '.##.##..', '.##.##..', '.##.##..', '.##.##..',
           '.##.##..', '........'],
    0xE4: ['#######.', '##...##.', '.##.....', '..##....', '.##.....', '##...##.',
           '#######.', '........'],
    0xE5: ['........', '........', '.######.', '##.##...', '##.##...', '##.##...',
           '.###....', '........'],
    0xE7: ['........', '.###.##.', '##.###..', '...##...', '...##...', '...##...',
           '...##...', '........'],
    0xE8: ['######..', '..##....', '.####...', '##..##..', '##..##..', '.####...',
           '..##....', '######..'],
    0xE9: ['..###...', '.##.##..', '##...##.', '#######.', '##...##.', '.##.##..',
           '..###...', '........'],
    0xEA: ['..###...', '.##.##..', '##...##.', '##...##.', '.##.##..', '.##.##..',
           '###.###.', '........'],
    0xEB: ['..###...', '.##.....', '..##....', '.#####..', '##..##..', '##..##..',
           '.####...', '........'],
    0xEC: ['........', '........', '.######.', '##.##.##', '##.##.##', '.######.',
           '........', '........'],
    0xED: ['.....##.', '....##..', '.######.', '##.##.##', '##.##.##', '.######.',
           '.##.....', '##......'],
    0xEE: ['..####..', '.##.....', '##......', '######..', '##......', '.##.....',
           '..####..', '........'],
    0xEF: ['.####...', '##..##..', '##..##..', '##..##..', '##..##..', '##..##..',
           '##..##..', '........'],
    0xF0: ['........', '######..', '........', '######..', '........', '######..',
           '........', '........'],
    0xF7: ['........', '.###.##.', '##.###..', '........', '.###.##.', '##.###..',
           '........', '........'],
}


def from_art(art):
    return [int(row.replace('#', '1').replace('.', '0'), 2) for row in art]


def from_16(code):
    """A 14-line glyph that the 14-line sources lack: the 16-line one
    without its first and last rows, which are blank in these fonts."""
    for name in SOURCES[16]:
        glyph = glyph_from(load_psf(os.path.join(FONT_DIR, name)), code)
        if glyph is not None and glyph[0] == 0 and glyph[15] == 0:
            return list(glyph[1:15])
    return None


def build(height):
    fonts = [load_psf(os.path.join(FONT_DIR, name)) for name in SOURCES[height]]
    for name, font in zip(SOURCES[height], fonts):
        if font[0] != height:
            raise SystemExit(f'{name}: {font[0]} lines a glyph, expected {height}')
    out = []
    origin = {}
    for code in range(256):
        rows = None
        if code in BLANK:
            rows, origin[code] = [0] * height, 'blank'
        elif code in BOX:
            rows, origin[code] = draw_box(height, BOX[code]), 'box'
        elif draw_shade_or_block(height, code):
            rows, origin[code] = draw_shade_or_block(height, code), 'block'
        elif height == 8 and code in HAND_8:
            rows, origin[code] = from_art(HAND_8[code]), 'hand'
        else:
            for name, font in zip(SOURCES[height], fonts):
                glyph = None if (name, code) in MISDRAWN else glyph_from(font, code)
                if glyph is not None:
                    rows, origin[code] = list(glyph), name
                    break
        if rows is None and height == 14:
            rows, origin[code] = from_16(code), '16 less its blank rows'
        if rows is None:
            raise SystemExit(f'no {height}-line glyph for {code:02X}h ({unicode_of(code)})')
        out.append(rows)
    return out, origin


def write_cpp(path, font16, font14, font8):
    lines = ['// The VGA BIOS ROM fonts, 8x16, 8x14 and 8x8, code page 437. Generated by',
             '// tools/romfont/make_rom_font.py; do not edit by hand.',
             '//',
             "// Glyphs from the public-domain VGA console fonts of Debian's",
             '// console-setup-linux package (Uni2-VGA16, -VGA14 and -VGA8, and FullGreek',
             '// -VGA16, -VGA14 and -VGA8 of the same family), mapped to code page 437 through their',
             '// Unicode tables; shade, block and box-drawing glyphs drawn by rule and',
             '// a few 8x8 glyphs that those fonts lack drawn by hand in the generator.',
             '#include "machine/rom_font.h"', '', 'namespace pc {', '']
    for name, font in (('rom_font_8x16', font16), ('rom_font_8x14', font14), ('rom_font_8x8', font8)):
        height = len(font[0])
        lines.append(f'const uint8_t {name}[256 * {height}] = {{')
        for code, rows in enumerate(font):
            text = ', '.join(f'0x{r:02X}' for r in rows)
            lines.append(f'    {text},  // {code:02X}')
        lines += ['};', '']
    lines += ['}  // namespace pc', '']
    with open(path, 'w') as f:
        f.write('\n'.join(lines))


def write_sheet(path, fonts):
    """The fonts as 16x16 glyph tables side by side, 9-dot cells with
    the VGA's ninth-column rule, white on black, each pixel 2x2."""
    cell_w, gap = 9, 8
    width = (16 * cell_w + gap) * len(fonts) - gap
    height = 16 * 16
    img = [[0] * width for _ in range(height)]
    for f, font in enumerate(fonts):
        gh = len(font[0])
        for code, rows in enumerate(font):
            ox = (16 * cell_w + gap) * f + (code % 16) * cell_w
            oy = (code // 16) * 16
            for y, row in enumerate(rows):
                for x in range(9):
                    bit = x if x < 8 else (7 if 0xC0 <= code <= 0xDF else None)
                    on = bit is not None and row & (0x80 >> bit)
                    # Alternate cell backgrounds so the cell edges show.
                    bg = 40 if (code % 16 + code // 16) % 2 else 0
                    img[oy + y][ox + x] = 255 if on else bg
            for y in range(gh, 16):
                for x in range(9):
                    img[oy + y][ox + x] = 90
    scale = 2
    raw = b''
    for row in img:
        line = bytes(v for v in row for _ in range(scale))
        raw += (b'\0' + line) * scale

    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b'\x89PNG\r\n\x1a\n'
           + chunk(b'IHDR', struct.pack('>IIBBBBB', width * scale, height * scale, 8, 0, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    if argv[1] == '--check':
        if not all(os.path.exists(os.path.join(FONT_DIR, n)) for names in SOURCES.values() for n in names):
            print('console-setup-linux fonts not installed; nothing to check')
            sys.exit(77)
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            fresh = os.path.join(tmp, 'rom_font.cpp')
            write_cpp(fresh, build(16)[0], build(14)[0], build(8)[0])
            same = open(fresh).read() == open(argv[2]).read()
        print('rom_font.cpp is up to date' if same else f'{argv[2]} differs from what the fonts give')
        sys.exit(0 if same else 1)
    font16, origin16 = build(16)
    font14, origin14 = build(14)
    font8, origin8 = build(8)
    write_cpp(argv[1], font16, font14, font8)
    if '--sheet' in argv:
        write_sheet(argv[argv.index('--sheet') + 1], [font16, font14, font8])
    if '--origins' in argv:
        for code in range(256):
            print(f'{code:02X} {unicode_of(code)!r:8} 16:{origin16[code]:24} 14:{origin14[code]:24} '
                  f'8:{origin8[code]}')


if __name__ == '__main__':
    main(sys.argv)
