/*
 * Codes the changed tiles of a frame in parallel and joins all tiles' slices into one key-frame
 * packet. open() sets up the grid, the workers and their threads; each code() call then fills the
 * list of tiles, starts a round, works as worker 0 itself and waits for the threads before it
 * joins the slices. Each worker has its own coders, picture and packet, so only the round's start
 * and end need the lock, and tiles are handed out by an atomic counter. One code() call at a time,
 * and none while open() or close() runs.
 */
#include "host/ffv1_tiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <cstring>

#include "host/ffv1_slice.h"

namespace pc::host {

namespace {

uint32_t be24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

}  // namespace

Ffv1Tiles::~Ffv1Tiles() { close(); }

// The threads are joined before anything is freed, since they use the workers and tiles. Does no
// harm on an object that was never opened, and open() calls it first, so an object can be opened
// again.
void Ffv1Tiles::close() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        start_.notify_all();
    }
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    for (auto& w : workers_) {
        for (Coder& c : w->coders) avcodec_free_context(&c.codec);
        av_frame_free(&w->picture);
        av_packet_free(&w->packet);
    }
    workers_.clear();
    tiles_.clear();
    stopping_ = false;
    // New threads start with `seen` at 0. Were this still 5, say, they would take an old round for
    // a new one and run at once.
    round_ = 0;
}

bool Ffv1Tiles::open(int width, int height, int columns, int rows, int threads, std::string& failure) {
    close();
    columns_ = columns;
    rows_ = rows;
    tiles_.resize(size_t(columns) * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Tile& t = tiles_[size_t(r) * columns + c];
            t.area = grid_cell(width, height, columns, rows, c, r);
            if (t.area.w <= 0 || t.area.h <= 0) {
                failure = "tiles too small";
                return false;
            }
        }
    // The caller is worker 0, so one thread fewer than this is started; more workers than tiles
    // would have nothing to do.
    threads = std::max(1, std::min(threads, int(tiles_.size())));
    for (int i = 0; i < threads; ++i) {
        auto w = std::make_unique<Worker>();
        w->picture = av_frame_alloc();
        w->packet = av_packet_alloc();
        if (!w->picture || !w->packet) {
            failure = "out of memory";
            return false;
        }
        workers_.push_back(std::move(w));
    }
    // Every size of tile once, so that a size libavcodec refuses shows now.
    for (const Tile& t : tiles_)
        if (!coder_for(*workers_[0], t.area.w, t.area.h)) {
            failure = "libavcodec codes no FFV1 tile of " + std::to_string(t.area.w) + "x" + std::to_string(t.area.h);
            return false;
        }
    // Started last, when workers_ no longer grows: each thread looks up its worker there.
    for (int i = 1; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
    return true;
}

// Finds the worker's coder for this size or opens one in a free slot. Two widths by two heights
// fill the four slots; a fifth size gets null. Workers other than the first open theirs when they
// meet a size for the first time.
AVCodecContext* Ffv1Tiles::coder_for(Worker& w, int width, int height) {
    for (Coder& c : w.coders)
        if (c.codec && c.width == width && c.height == height) return c.codec;
    Coder* free = nullptr;
    for (Coder& c : w.coders)
        if (!c.codec) free = &c;
    if (!free) return nullptr;
    const AVCodec* ffv1 = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVCodecContext* x = ffv1 ? avcodec_alloc_context3(ffv1) : nullptr;
    if (!x) return nullptr;
    // The settings of the stream's own configuration record, one slice.
    x->width = width;
    x->height = height;
    x->pix_fmt = AV_PIX_FMT_BGR0;
    x->time_base = {1, 1'000'000};
    // Every picture is a key frame, so a slice does not depend on the tile this coder had before,
    // which may have been another one.
    x->gop_size = 1;
    x->level = 3;
    x->slices = 1;
    x->thread_count = 1;
    x->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    // Adds the error status and CRC to the slice's footer, making it the 8 bytes of footer_size
    // that code_tile cuts off.
    av_opt_set(x->priv_data, "slicecrc", "1", 0);
    av_opt_set(x->priv_data, "coder", "rice", 0);
    av_opt_set(x->priv_data, "context", "0", 0);
    if (avcodec_open2(x, ffv1, nullptr) < 0) {
        avcodec_free_context(&x);
        return nullptr;
    }
    *free = {width, height, x};
    return x;
}

// ------------------------------------------------------------ one tile
bool Ffv1Tiles::code_tile(Worker& w, int index) {
    Tile& t = tiles_[size_t(index)];
    AVCodecContext* coder = coder_for(w, t.area.w, t.area.h);
    if (!coder) {
        w.failure = "no FFV1 coder for a tile";
        return false;
    }
    AVFrame* p = w.picture;
    p->format = AV_PIX_FMT_BGR0;
    p->width = t.area.w;
    p->height = t.area.h;
    // Points into the whole frame, 4 bytes a pixel, and keeps the frame's pitch as the line size.
    // With a pitch of 2560, a tile at (160, 100) starts at 100 * 2560 + 160 * 4 = 256,640.
    p->data[0] = const_cast<uint8_t*>(bgr0_) + size_t(t.area.y) * pitch_ + size_t(t.area.x) * 4;
    p->linesize[0] = pitch_;
    int r = avcodec_send_frame(coder, p);
    if (r >= 0) r = avcodec_receive_packet(coder, w.packet);
    if (r < 0) {
        w.failure = "coding a tile failed";
        return false;
    }
    // One slice: its header at (0, 0) with the key-frame flag, its pixels,
    // its footer.
    const uint8_t* bytes = w.packet->data;
    const size_t size = size_t(w.packet->size);
    bool keyframe = false;
    ffv1::SliceHeader h{};
    size_t pixels_at = 0;
    // The size in the footer must cover everything before it: a packet of 308 bytes must say 300.
    // With several slices the last one's size would fall short. The length is tested first, so
    // that the footer is not looked for before the packet's start.
    if (size <= ffv1::footer_size || be24(bytes + size - ffv1::footer_size) != size - ffv1::footer_size ||
        !ffv1::read_slice_start(bytes, size - ffv1::footer_size, true, keyframe, h, pixels_at) || !keyframe ||
        h.x || h.y || h.width_less_one || h.height_less_one) {
        av_packet_unref(w.packet);
        w.failure = "libavcodec's tile is not one key-frame slice";
        return false;
    }
    // The same slice at its place on the grid.
    const bool first = index == 0;
    // On a grid of 5 columns, tile 7 goes to x = 2, y = 1.
    h.x = index % columns_;
    h.y = index / columns_;
    uint8_t start[ffv1::slice_start_room];
    const size_t start_size = ffv1::write_slice_start(first, h, start);
    const size_t pixels = size - ffv1::footer_size - pixels_at;
    if (!start_size) {
        av_packet_unref(w.packet);
        w.failure = "a tile's slice header does not fit";
        return false;
    }
    // The new header may differ in length from the old one, so the pixels are moved to follow it
    // directly; room for a new footer is kept at the end.
    t.slice.resize(start_size + pixels + ffv1::footer_size);
    std::memcpy(t.slice.data(), start, start_size);
    std::memcpy(t.slice.data() + start_size, bytes + pixels_at, pixels);
    av_packet_unref(w.packet);
    // What a decoder reads there, as a check of the header written.
    bool key_again = false;
    ffv1::SliceHeader again{};
    size_t pixels_again = 0;
    if (!ffv1::read_slice_start(t.slice.data(), start_size + pixels, first, key_again, again, pixels_again) ||
        again != h || key_again != first || pixels_again != start_size) {
        w.failure = "a tile's slice header reads back wrong";
        return false;
    }
    ffv1::seal_slice(t.slice.data(), start_size + pixels);
    t.coded = true;
    return true;
}

// ------------------------------------------------------------ a frame
void Ffv1Tiles::code_share(Worker& w) {
    // fetch_add gives each index to one worker only. The counter runs past the end of the list,
    // once for each worker, until code() sets it back.
    for (;;) {
        const int i = next_.fetch_add(1);
        if (i >= int(todo_.size())) return;
        if (!w.failure.empty()) continue;  // the others finish the frame's tiles
        code_tile(w, todo_[size_t(i)]);
    }
}

void Ffv1Tiles::work(int index) {
    Worker& w = *workers_[size_t(index)];
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            // Comparing round numbers means a round started before this thread began to wait is
            // not missed.
            start_.wait(hold, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        code_share(w);
        std::lock_guard<std::mutex> hold(lock_);
        // Each thread counts down once a round, even when it got no tile; the last one wakes the
        // caller.
        if (--busy_ == 0) done_.notify_all();
    }
}

bool Ffv1Tiles::code(const uint8_t* bgr0, int pitch, const uint8_t* changed, AVPacket* packet, std::string& failure) {
    todo_.clear();
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (!tiles_[i].coded || !changed || changed[i]) todo_.push_back(int(i));
    // Set without the lock, as the threads are idle between rounds; the lock taken below to raise
    // round_ makes these values visible to them.
    bgr0_ = bgr0;
    pitch_ = pitch;
    next_ = 0;
    {
        std::lock_guard<std::mutex> hold(lock_);
        busy_ = int(threads_.size());
        ++round_;
        start_.notify_all();
    }
    code_share(*workers_[0]);
    {
        std::unique_lock<std::mutex> hold(lock_);
        // Needed before any return: until then the threads may still read the caller's pixels.
        done_.wait(hold, [&] { return busy_ == 0; });
    }
    // A failure stays with its worker, so later frames fail too until open() or close() is called.
    for (auto& w : workers_)
        if (!w->failure.empty()) {
            failure = w->failure;
            return false;
        }
    size_t total = 0;
    for (const Tile& t : tiles_) total += t.slice.size();
    av_packet_unref(packet);
    if (av_new_packet(packet, int(total)) < 0) {
        failure = "out of memory";
        return false;
    }
    uint8_t* out = packet->data;
    // Row by row from the top left, so the slice with the key-frame flag, tile 0's, comes first.
    for (const Tile& t : tiles_) {
        std::memcpy(out, t.slice.data(), t.slice.size());
        out += t.slice.size();
    }
    packet->flags |= AV_PKT_FLAG_KEY;
    return true;
}

}  // namespace pc::host
