// The few pieces of an FFV1 (version 3) bitstream that a recording writes
// itself, so that a frame can be put together from slices coded apart: the
// range-coded start of a slice (with a frame's key-frame flag before the
// first slice's), the slice's footer with its size and CRC, and the slice
// grid of a configuration record.
//
// With Golomb-Rice coding a slice is its range-coded header, ended by a
// sentinel symbol, then the Golomb-Rice coded pixels from the byte the
// decoder finds after the sentinel, then the footer. A key frame's slices
// depend on nothing but their own pixels, so a slice coded as a picture of
// its own becomes a slice of a larger frame by a new header alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc::host::ffv1 {

// What a slice header holds for an RGB stream without alpha: its place and
// size on the slice grid (width and height less one), the quantisation
// table of its two plane groups, the picture structure and the sample
// aspect ratio.
struct SliceHeader {
    int x, y, width_less_one, height_less_one;
    int quant_table[2];
    int structure, sar_num, sar_den;
    bool operator==(const SliceHeader&) const = default;
};

// The longest header write_slice_start makes.
constexpr size_t slice_start_room = 16;
// slice_size (3 bytes), error_status (1), CRC parity (4).
constexpr size_t footer_size = 8;

// Reads the start of a slice from `size` bytes: the key-frame flag first
// when `first` (the frame's first slice), then the header. `pixels_at`: the
// offset where the Golomb-Rice coded pixels begin. False when the bytes end
// too soon or hold no header of this kind.
bool read_slice_start(const uint8_t* bytes, size_t size, bool first, bool& keyframe, SliceHeader& header,
                      size_t& pixels_at);

// Writes the start of a slice into `out` (slice_start_room bytes): a
// key-frame flag of 1 first when `first`, then `header`, ended so that the
// pixels follow at the returned offset whatever their first byte. 0 when
// the header does not fit.
size_t write_slice_start(bool first, const SliceHeader& header, uint8_t* out);

// Ends the slice of `size` bytes at `slice` with its footer (footer_size
// bytes written after it, error status 0); returns the slice's new size.
size_t seal_slice(uint8_t* slice, size_t size);

// The slice grid of a configuration record of version 3 with Golomb-Rice
// coding of RGB; false for any other record.
bool read_slice_grid(const uint8_t* record, size_t size, int& columns, int& rows);

}  // namespace pc::host::ffv1
