// Sharp scaling on the CPU, for recordings: a picture at its mode's own
// resolution into a fixed 4:3 video frame. Each pixel is first repeated by
// the largest whole factor that fits across and down (nearest neighbour),
// then that picture is stretched the rest of the way with linear filtering,
// so every pixel becomes an even block whose edges alone are blended. The
// 4:3 picture sits in the middle of the frame, with black borders when the
// frame is not 4:3 itself: the window's sharp scaling (host/picture_geometry.h),
// done on the CPU.
#pragma once

#include <cstdint>
#include <vector>

#include "host/picture_geometry.h"

namespace pc::host {

// Scales RGB pictures (three bytes a pixel) into frames of 4-byte pixels,
// bytes B, G, R, 0 (FFmpeg's bgr0). Keeps its tables between calls, so
// frames of one size cost no allocation.
class SharpScaler {
public:
    void scale(const uint8_t* rgb, int w, int h, uint8_t* out, int out_w, int out_h, int pitch);
    // The same, for the output pixels in `area` alone.
    void scale_area(const uint8_t* rgb, int w, int h, uint8_t* out, int out_w, int out_h, int pitch, Rect area);
    // The source pixels that the output pixels in `area` are made from (an
    // empty rectangle for an area of borders alone).
    Rect source_area(int w, int h, int out_w, int out_h, Rect area);

private:
    // One output column or row: source pixels a and b mixed as
    // (a * (256 - weight) + b * weight) / 256.
    struct Tap {
        int a, b, weight;
    };
    void plan(int w, int h, int out_w, int out_h);
    void plan_for(int w, int h, int out_w, int out_h) {
        if (w != w_ || h != h_ || out_w != out_w_ || out_h != out_h_) plan(w, h, out_w, out_h);
    }
    // `area` within the picture, in the picture's own coordinates.
    Rect inside(Rect area) const;

    int w_ = 0, h_ = 0, out_w_ = 0, out_h_ = 0;
    Scaling geometry_{};
    std::vector<Tap> columns_, rows_;
    std::vector<uint16_t> across_;  // each source row stretched across: 4 values a pixel, 256 times the colour
};

}  // namespace pc::host
