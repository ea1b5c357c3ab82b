/*
 * Places a picture in an output and enlarges it by repeating pixels. Sharp scaling pairs whole
 * factors with the full 4:3 rectangle as destination; whole-number scaling searches the factor
 * pairs that fit and makes the destination exactly the repeated size, falling back to the sharp
 * choice when not even 1 x 1 fits. Nothing is kept between calls.
 */
#include "host/picture_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pc::host {

namespace {

Rect centred(int w, int h, int out_w, int out_h) { return {(out_w - w) / 2, (out_h - h) / 2, w, h}; }

// How far a w x h shape is from 4:3, as the ratio of the longer to the
// shorter of 3w and 4h, in 1/1000 (1000: exactly 4:3).
int64_t shape_error(int w, int h) {
    // Both sides must be above zero, as the smaller product divides. 320 x 200 gives 960 and 800,
    // so 1200.
    const int64_t a = int64_t(w) * 3, b = int64_t(h) * 4;
    return std::max(a, b) * 1000 / std::min(a, b);
}

}  // namespace

Rect picture_rect(int out_w, int out_h) {
    if (out_w <= 0 || out_h <= 0) return {0, 0, 0, 0};
    // A wide output is bound by its height: 1920 x 1080 gives 1440 x 1080 at x = 240.
    if (int64_t(out_w) * 3 >= int64_t(out_h) * 4) return centred(int(int64_t(out_h) * 4 / 3), out_h, out_w, out_h);
    return centred(out_w, int(int64_t(out_w) * 3 / 4), out_w, out_h);
}

Rect grid_cell(int width, int height, int columns, int rows, int column, int row) {
    // A cell ends where the next one starts, so neighbours meet without gap or overlap though
    // sizes differ: 10 pixels in 3 columns give widths 3, 3 and 4.
    auto at = [](int size, int cells, int i) { return int(int64_t(i) * size / cells); };
    const int x = at(width, columns, column), y = at(height, rows, row);
    return {x, y, at(width, columns, column + 1) - x, at(height, rows, row + 1) - y};
}

Scaling sharp_scaling(int frame_w, int frame_h, int out_w, int out_h) {
    const Rect dest = picture_rect(out_w, out_h);
    if (frame_w <= 0 || frame_h <= 0) return {1, 1, dest};
    return {std::max(1, dest.w / frame_w), std::max(1, dest.h / frame_h), dest};
}

Scaling whole_scaling(int frame_w, int frame_h, int out_w, int out_h) {
    if (frame_w <= 0 || frame_h <= 0 || frame_w > out_w || frame_h > out_h)
        return sharp_scaling(frame_w, frame_h, out_w, out_h);
    int best_x = 1, best_y = 1;
    bool best_near = false;
    for (int fy = 1; fy <= out_h / frame_h; ++fy)
        for (int fx = 1; fx <= out_w / frame_w; ++fx) {
            const int w = frame_w * fx, h = frame_h * fy;
            const int64_t error = shape_error(w, h);
            const bool near = error <= 1200;
            const int64_t area = int64_t(w) * h, best_area = int64_t(frame_w * best_x) * (frame_h * best_y);
            const int64_t best_error = shape_error(frame_w * best_x, frame_h * best_y);
            bool better;
            // Being near 4:3 counts first, then area among the near ones, or the smaller error
            // among the rest. 320 x 200 in 1920 x 1080 gets 5 x 5 (error 1200, just near), since 6
            // x 5 has error 1440.
            if (near != best_near)
                better = near;
            else if (near)
                better = area > best_area || (area == best_area && error < best_error);
            else
                better = error < best_error || (error == best_error && area > best_area);
            if (better) best_x = fx, best_y = fy, best_near = near;
        }
    const int w = frame_w * best_x, h = frame_h * best_y;
    return {best_x, best_y, centred(w, h, out_w, out_h)};
}

void repeat_pixels(const uint8_t* rgb, int w, int h, int fx, int fy, uint8_t* out, int pitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = rgb + size_t(y) * w * 3;
        uint8_t* row = out + size_t(y) * fy * pitch;
        uint32_t* o = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < w; ++x, in += 3) {
            const uint32_t pixel = 0xFF000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
            for (int r = 0; r < fx; ++r) *o++ = pixel;
        }
        // The other fy - 1 rows are copies of the finished first; bytes between the row's end and
        // pitch stay untouched.
        for (int r = 1; r < fy; ++r) std::memcpy(row + size_t(r) * pitch, row, size_t(w) * fx * 4);
    }
}

}  // namespace pc::host
