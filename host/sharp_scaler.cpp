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
    scale_area(rgb, w, h, out, out_w, out_h, pitch, {0, 0, out_w, out_h});
}

Rect SharpScaler::inside(Rect area) const {
    const Rect d = geometry_.dest;
    const int x0 = std::max(area.x, d.x) - d.x, x1 = std::min(area.x + area.w, d.x + d.w) - d.x;
    const int y0 = std::max(area.y, d.y) - d.y, y1 = std::min(area.y + area.h, d.y + d.h) - d.y;
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect SharpScaler::source_area(int w, int h, int out_w, int out_h, Rect area) {
    plan_for(w, h, out_w, out_h);
    const Rect in = inside(area);
    if (in.w == 0) return in;
    // The taps run in order: the first's a and the last's b bound them.
    const int x0 = columns_[size_t(in.x)].a, x1 = columns_[size_t(in.x + in.w - 1)].b;
    const int y0 = rows_[size_t(in.y)].a, y1 = rows_[size_t(in.y + in.h - 1)].b;
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void SharpScaler::scale_area(const uint8_t* rgb, int w, int h, uint8_t* out, int out_w, int out_h, int pitch,
                             Rect area) {
    plan_for(w, h, out_w, out_h);
    const Rect d = geometry_.dest;
    // Black borders round the picture.
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint8_t* row = out + size_t(y) * pitch;
        const int x0 = area.x, x1 = area.x + area.w;
        if (y < d.y || y >= d.y + d.h) {
            std::memset(row + size_t(x0) * 4, 0, size_t(x1 - x0) * 4);
            continue;
        }
        if (x0 < d.x) std::memset(row + size_t(x0) * 4, 0, size_t(std::min(x1, d.x) - x0) * 4);
        if (x1 > d.x + d.w) {
            const int from = std::max(x0, d.x + d.w);
            std::memset(row + size_t(from) * 4, 0, size_t(x1 - from) * 4);
        }
    }
    const Rect in = inside(area);
    if (in.w == 0) return;
    // Across: the source rows the area needs, to the area's width, 256
    // times the colour.
    const Tap* columns = &columns_[size_t(in.x)];
    const size_t stride = size_t(d.w) * 4, first = size_t(in.x) * 4;
    for (int y = rows_[size_t(in.y)].a; y <= rows_[size_t(in.y + in.h - 1)].b; ++y) {
        const uint8_t* src = rgb + size_t(y) * w * 3;
        uint16_t* o = &across_[size_t(y) * stride + first];
        for (int i = 0; i < in.w; ++i) {
            const Tap& t = columns[i];
            const uint8_t *pa = src + t.a * 3, *pb = src + t.b * 3;
            const int wa = 256 - t.weight, wb = t.weight;
            o[0] = uint16_t(pa[2] * wa + pb[2] * wb);
            o[1] = uint16_t(pa[1] * wa + pb[1] * wb);
            o[2] = uint16_t(pa[0] * wa + pb[0] * wb);
            o[3] = 0;
            o += 4;
        }
    }
    // Down: each output row mixes two stretched rows, rounded once; a row
    // made as the one above it (a repeated pixel row) is a copy of it.
    const size_t values = size_t(in.w) * 4;
    for (int y = in.y; y < in.y + in.h; ++y) {
        const Tap& t = rows_[size_t(y)];
        uint8_t* o = out + size_t(d.y + y) * pitch + size_t(d.x + in.x) * 4;
        if (y > in.y) {
            const Tap& above = rows_[size_t(y) - 1];
            if (above.a == t.a && above.b == t.b && above.weight == t.weight) {
                std::memcpy(o, o - pitch, values);
                continue;
            }
        }
        const uint16_t* a = &across_[size_t(t.a) * stride + first];
        const uint16_t* b = &across_[size_t(t.b) * stride + first];
        const uint32_t wa = uint32_t(256 - t.weight), wb = uint32_t(t.weight);
        if (wb == 0) {
            for (size_t i = 0; i < values; ++i) o[i] = uint8_t((a[i] + 128u) >> 8);
        } else {
            for (size_t i = 0; i < values; ++i) o[i] = uint8_t((a[i] * wa + b[i] * wb + 32768u) >> 16);
        }
    }
}

}  // namespace pc::host
