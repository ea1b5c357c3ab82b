/*
 * Turns the oversampled canvas into one byte per pixel plus a sorted palette. Control runs in a
 * fixed order: average the canvas, split the colours into boxes, move the box means by repeated
 * reassignment, round and sort them, then map the pixels. The pixel map comes last because its
 * numbers are positions in the sorted palette. The only shared state is the canvas, which is read
 * and never written, so painting must be finished before quantize_canvas runs.
 */
#include "tools/picgen/quantize.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace picgen {

namespace {

// Weights for the colour distance: the eye tells greens apart best.
constexpr float wr = 0.30f, wg = 0.59f, wb = 0.11f;

// Returns the weighted square without a root, which is enough because nearest only compares
// distances. A difference of 10 counts as 59 in green but only 11 in blue.
float distance2(const float* a, const float* b) {
    float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return wr * dr * dr + wg * dg * dg + wb * db * db;
}

void box_down(std::vector<Sample>& out) {
    out.resize(picture_width * picture_height);
    const Canvas& c = canvas();
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            float s[3] = {0, 0, 0};
            for (int j = 0; j < oversample; ++j)
                for (int i = 0; i < oversample; ++i) {
                    const Colour& k = c.cell[y * oversample + j][x * oversample + i];
                    // Clamped before summing, so an overbright cell cannot outweigh its
                    // neighbours: in a block of four cells, 3, 0, 0, 0 averages to 0.25 and not
                    // 0.75.
                    s[0] += clamp01(k.r);
                    s[1] += clamp01(k.g);
                    s[2] += clamp01(k.b);
                }
            for (int k = 0; k < 3; ++k) out[y * picture_width + x].c[k] = s[k] / (oversample * oversample) * 63.f;
        }
}

// Median cut over the pixels' colours into at most `colours` boxes.
std::vector<Sample> median_cut(const std::vector<Sample>& pixels, int colours) {
    const int count = int(pixels.size());
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    // A half-open range of `order`. The boxes always split `order` without gaps or overlap, so
    // each pixel belongs to exactly one box.
    struct Box {
        int begin, end;
    };
    std::vector<Box> boxes{{0, count}};
    // Rates a box by its widest weighted axis times the root of its pixel count, and sets that
    // axis. For 100 pixels, a green range of 20 gives 0.59 * 20 * 10 = 118 and beats a red range
    // of 30, which gives 90.
    auto spread = [&](const Box& b, int& axis) {
        float lo[3] = {99, 99, 99}, hi[3] = {-1, -1, -1};
        for (int i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], pixels[order[i]].c[k]);
                hi[k] = std::max(hi[k], pixels[order[i]].c[k]);
            }
        float w[3] = {wr, wg, wb}, best = -1;
        for (int k = 0; k < 3; ++k)
            if ((hi[k] - lo[k]) * w[k] > best) best = (hi[k] - lo[k]) * w[k], axis = k;
        return best * std::sqrt(float(b.end - b.begin));
    };
    while (int(boxes.size()) < colours) {
        int pick = -1, axis = 0;
        // Boxes of a single colour rate 0 and stay below this floor, so a flat picture ends with
        // one colour however many were allowed.
        float best = 0.01f;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int a = 0;
            float s = spread(boxes[i], a);
            if (s > best) best = s, pick = int(i), axis = a;
        }
        if (pick < 0) break;
        Box b = boxes[pick];
        // With at least two pixels in the box, both halves are non-empty: 4 to 7 splits at 5 into
        // one pixel and two.
        int mid = (b.begin + b.end) / 2;
        // A full sort is not needed, since spread and the averages ignore the order within a half.
        std::nth_element(order.begin() + b.begin, order.begin() + mid, order.begin() + b.end,
                         [&](int p, int q) { return pixels[p].c[axis] < pixels[q].c[axis]; });
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<Sample> palette;
    for (const Box& b : boxes) {
        Sample s{{0, 0, 0}};
        for (int i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 3; ++k) s.c[k] += pixels[order[i]].c[k];
        for (int k = 0; k < 3; ++k) s.c[k] /= float(b.end - b.begin);
        palette.push_back(s);
    }
    return palette;
}

int nearest(const std::vector<Sample>& palette, const float* c) {
    int best = 0;
    float bd = 1e30f;
    for (size_t i = 0; i < palette.size(); ++i) {
        float d = distance2(palette[i].c, c);
        // The strict comparison keeps the lower number on a tie, which is the darker colour once
        // the palette is sorted.
        if (d < bd) bd = d, best = int(i);
    }
    return best;
}

void refine(const std::vector<Sample>& pixels, std::vector<Sample>& palette) {
    const int count = int(pixels.size());
    for (int round = 0; round < 8; ++round) {
        // Doubles, because 64000 pixels of up to 63 sum to about 4 million, where a float is only
        // exact to a quarter.
        std::vector<double> sum(palette.size() * 3, 0.0);
        std::vector<int> n(palette.size(), 0);
        for (int i = 0; i < count; ++i) {
            int p = nearest(palette, pixels[i].c);
            for (int k = 0; k < 3; ++k) sum[p * 3 + k] += pixels[i].c[k];
            ++n[p];
        }
        // A colour that no pixel chose keeps its old value, which also avoids a division by zero.
        for (size_t p = 0; p < palette.size(); ++p)
            if (n[p] > 0)
                for (int k = 0; k < 3; ++k) palette[p].c[k] = float(sum[p * 3 + k] / n[p]);
    }
}

}  // namespace

int quantize_pixels(const std::vector<Sample>& pixels, int width, int height, int colours, float dither,
                    uint8_t (*palette_out)[3], uint8_t* indices) {
    std::vector<Sample> palette = median_cut(pixels, colours);
    refine(pixels, palette);
    // Rounded before the pixels are mapped, so the diffused error is measured against the colour
    // that is really stored.
    for (Sample& s : palette)
        for (float& v : s.c) v = std::round(std::clamp(v, 0.f, 63.f));
    std::sort(palette.begin(), palette.end(), [](const Sample& a, const Sample& b) {
        return wr * a.c[0] + wg * a.c[1] + wb * a.c[2] < wr * b.c[0] + wg * b.c[1] + wb * b.c[2];
    });
    for (size_t p = 0; p < palette.size(); ++p)
        for (int k = 0; k < 3; ++k) palette_out[p][k] = uint8_t(palette[p].c[k]);

    // Floyd-Steinberg, serpentine, scaled by `dither` (0: none).
    std::vector<Sample> work = pixels;
    for (int y = 0; y < height; ++y) {
        bool backwards = y & 1;
        for (int n = 0; n < width; ++n) {
            int x = backwards ? width - 1 - n : n;
            Sample& s = work[size_t(y) * width + x];
            int p = nearest(palette, s.c);
            // Colour numbers are stored as bytes, so `colours` must not exceed 256.
            indices[size_t(y) * width + x] = uint8_t(p);
            if (dither <= 0) continue;
            int dir = backwards ? -1 : 1;
            for (int k = 0; k < 3; ++k) {
                float e = (s.c[k] - palette[p].c[k]) * dither;
                auto spread_to = [&](int dx, int dy, float w) {
                    // Mirroring dx on backward rows sends the 7/16 share to the pixel visited
                    // next, never to one already done. Shares that fall outside the picture are
                    // dropped.
                    int xx = x + dx * dir, yy = y + dy;
                    if (xx < 0 || xx >= width || yy >= height) return;
                    work[size_t(yy) * width + xx].c[k] += e * w;
                };
                spread_to(1, 0, 7 / 16.f);
                spread_to(-1, 1, 3 / 16.f);
                spread_to(0, 1, 5 / 16.f);
                spread_to(1, 1, 1 / 16.f);
            }
        }
    }
    return int(palette.size());
}

void quantize_canvas(picture_file::Picture& picture, float dither) {
    std::vector<Sample> pixels;
    box_down(pixels);
    // Zero-filled, so entries past the number chosen stay black.
    uint8_t palette[256][3] = {};
    quantize_pixels(pixels, picture_width, picture_height, 256, dither, palette, picture.pixels);
    std::memcpy(picture.palette, palette, sizeof picture.palette);
}

}  // namespace picgen
