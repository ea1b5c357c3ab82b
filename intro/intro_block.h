// The data block that an intro carries after the scrintro program (the
// machine offers it as carried data). The code is the same for every intro;
// the block makes one intro differ from another. mkintro writes it from an
// editable folder and reads it back with --extract.
//
// Layout, multi-byte values little-endian, 137,632 bytes in all:
//
//   offset   size   field
//        0      8   "SCRINTR1", the layout's name and version
//        8      4   CRC-32 (as zlib computes it) of every byte from offset 12 on
//       12  64000   picture: 320 x 200 palette indices, rows from the top
//    64012    768   picture palette: 256 x red, green, blue, 6-bit (0 to 63)
//    64780  64000   font sheet: 320 x 200 palette indices
//   128780    512   glyph table: 256 x 16 bits, offset of each code's glyph in
//                   the font sheet (row x 320 + column)
//   129292      2   glyph width        (1 to 255; (320 + width) x height
//   129294      2   glyph height        at most 18,500, the strip's buffer)
//   129296      2   scroller offset: the strip's top-left pixel on the screen
//   129298      2   initial scroll speed (0 to the glyph width)
//   129300   4000   scroll text: characters and command bytes
//   133300      1   start effect      (1 nothing, 2 fade out)
//   133301      1   show effect       (1 at once, 2 fade in, 3 tiles, 4 rise)
//   133302      1   exit effect       (1 nothing, 2 fade out, 3 tiles, 4 sink)
//   133303      1   start fade steps
//   133304      1   show fade steps
//   133305      1   line feeds after the end screen (0 to 24 pairs of LF CR)
//   133306      2   show step: scan lines a frame of the rising picture
//   133308      2   exit step: scan lines a frame of the sinking picture
//   133310      2   end screen length: bytes of the end screen shown (0 to 4000)
//   133312    160   show tile order (tile numbers, 0 to 159)
//   133472    160   exit tile order
//   133632   4000   end screen: 80 x 25 cells, character and attribute
//
// Any other effect number does nothing (the show effect shows nothing).
#pragma once

#include <cstddef>
#include <cstdint>

#include "intro/intro_data.h"

namespace intro {

constexpr char block_name[] = "SCRINTR1";
constexpr uint32_t block_size = 137632;
constexpr int max_line_feeds = 24;

// CRC-32 of `size` bytes (the polynomial of zlib and PNG).
uint32_t block_crc(const uint8_t* bytes, size_t size);

// Points `d` into `block` (which must outlive its use) after checking it:
// its size, name and CRC, and every value that would otherwise make the
// intro read outside the block. Returns nullptr, or what is wrong.
const char* read_intro_block(const uint8_t* block, uint32_t size, IntroData& d);

// The block of `d` into `out` (block_size bytes), its CRC included.
void write_intro_block(const IntroData& d, uint8_t* out);

}  // namespace intro
