// FFV1 frames put together from tiles: the frame is cut on the stream's
// slice grid, each tile that changed is coded by libavcodec as a picture of
// its own (one slice, a key frame), and the frame's packet is the tiles'
// slices in order, each with the header of its place on the grid. A tile
// that did not change keeps the slice it had, so a frame costs the coding
// of what changed on it: a blinking cursor one tile, a scrolling strip one
// row of tiles. The tiles are coded side by side on `threads` threads (the
// caller's one of them).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/picture_geometry.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace pc::host {

class Ffv1Tiles {
public:
    ~Ffv1Tiles();
    // Frames of width x height pixels (bgr0) on a grid of columns x rows.
    // False when libavcodec cannot code such tiles.
    bool open(int width, int height, int columns, int rows, int threads, std::string& failure);
    void close();
    // Codes the tiles marked in `changed` (columns x rows flags, row by
    // row; all of them on the first frame) and puts the whole frame into
    // `packet`.
    bool code(const uint8_t* bgr0, int pitch, const uint8_t* changed, AVPacket* packet, std::string& failure);

private:
    // One tile size a worker codes (tiles differ by a pixel at most).
    struct Coder {
        int width = 0, height = 0;
        AVCodecContext* codec = nullptr;
    };
    struct Worker {
        Coder coders[4];
        AVFrame* picture = nullptr;
        AVPacket* packet = nullptr;
        std::string failure;
    };
    struct Tile {
        Rect area;
        std::vector<uint8_t> slice;  // its slice as the frame holds it
        bool coded = false;
    };

    void work(int index);
    void code_share(Worker& w);
    bool code_tile(Worker& w, int index);
    AVCodecContext* coder_for(Worker& w, int width, int height);

    int columns_ = 0, rows_ = 0;
    std::vector<Tile> tiles_;
    std::vector<std::unique_ptr<Worker>> workers_;  // the first is the caller's
    std::vector<std::thread> threads_;

    // The frame being coded: its pixels, the tiles to code and the next one to take.
    std::mutex lock_;
    std::condition_variable start_, done_;
    const uint8_t* bgr0_ = nullptr;
    int pitch_ = 0;
    std::vector<int> todo_;
    std::atomic<int> next_{0};
    uint64_t round_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

}  // namespace pc::host
