#include "host/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace pc::host {

namespace {

// The taps of one axis: `source` pixels repeated `factor` times make a line
// of source * factor pixels, stretched to `dest` with linear filtering
// between pixel centres (as a graphics card samples a texture).
template <typename Tap>
void axis_taps(int source, int factor, int dest, std::vector<Tap>& taps) {
    taps.resize(size_t(dest));
    const int64_t line = int64_t(source) * factor;
    for (int i = 0; i < dest; ++i) {
        // The centre of output pixel i, in the repeated line's pixels, times 2 * dest.
        int64_t at = (2 * int64_t(i) + 1) * line - dest;
        if (at < 0) at = 0;
        int64_t k = at / (2 * dest);
        int64_t weight = ((at % (2 * dest)) * 256 + dest) / (2 * dest);
        if (weight == 256) ++k, weight = 0;
        if (k >= line - 1) k = line - 1, weight = 0;
        const int a = int(k / factor), b = int(std::min(k + 1, line - 1) / factor);
        taps[size_t(i)] = {a, b, a == b ? 0 : int(weight)};
    }
}

}  // namespace

void SharpScaler::plan(int w, int h, int out_w, int out_h) {
    w_ = w, h_ = h, out_w_ = out_w, out_h_ = out_h;
    geometry_ = sharp_scaling(w, h, out_w, out_h);
    axis_taps(w, geometry_.factor_x, geometry_.dest.w, columns_);
    axis_taps(h, geometry_.factor_y, geometry_.dest.h, rows_);
    across_.assign(size_t(h) * geometry_.dest.w * 4, 0);
}

void SharpScaler::scale(const uint8_t* rgb, int w, int h, uint8_t* out, int out_w, int out_h, int pitch) {
    if (w != w_ || h != h_ || out_w != out_w_ || out_h != out_h_) plan(w, h, out_w, out_h);
    const Rect d = geometry_.dest;
    // Black borders round the picture.
    for (int y = 0; y < out_h; ++y) {
        uint8_t* row = out + size_t(y) * pitch;
        if (y < d.y || y >= d.y + d.h) {
            std::memset(row, 0, size_t(out_w) * 4);
            continue;
        }
        std::memset(row, 0, size_t(d.x) * 4);
        std::memset(row + size_t(d.x + d.w) * 4, 0, size_t(out_w - d.x - d.w) * 4);
    }
    if (d.w <= 0 || d.h <= 0) return;
    // Across: every source row to the picture's width, 256 times the colour.
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = rgb + size_t(y) * w * 3;
        uint16_t* o = &across_[size_t(y) * d.w * 4];
        for (const Tap& t : columns_) {
            const uint8_t *pa = in + t.a * 3, *pb = in + t.b * 3;
            const int wa = 256 - t.weight, wb = t.weight;
            o[0] = uint16_t(pa[2] * wa + pb[2] * wb);
            o[1] = uint16_t(pa[1] * wa + pb[1] * wb);
            o[2] = uint16_t(pa[0] * wa + pb[0] * wb);
            o[3] = 0;
            o += 4;
        }
    }
    // Down: each output row mixes two stretched rows, rounded once.
    const size_t values = size_t(d.w) * 4;
    for (int y = 0; y < d.h; ++y) {
        const Tap& t = rows_[size_t(y)];
        const uint16_t* a = &across_[size_t(t.a) * values];
        const uint16_t* b = &across_[size_t(t.b) * values];
        uint8_t* o = out + size_t(d.y + y) * pitch + size_t(d.x) * 4;
        const uint32_t wa = uint32_t(256 - t.weight), wb = uint32_t(t.weight);
        if (wb == 0) {
            for (size_t i = 0; i < values; ++i) o[i] = uint8_t((a[i] + 128u) >> 8);
        } else {
            for (size_t i = 0; i < values; ++i) o[i] = uint8_t((a[i] * wa + b[i] * wb + 32768u) >> 16);
        }
    }
}

}  // namespace pc::host
