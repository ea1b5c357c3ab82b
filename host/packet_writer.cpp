/*
 * Passes packets from the caller to a writing thread through a ring of eight, so put blocks only
 * while the ring is full and no write has failed. One mutex guards the ring's indexes and flags.
 * Call start, then put, then finish to write what waits, or stop to drop it.
 */
#include "host/packet_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace pc::host {

PacketWriter::~PacketWriter() { stop(); }

bool PacketWriter::start(AVFormatContext* format) {
    // Joins an earlier thread first, since assigning to a joinable std::thread terminates the
    // process.
    stop();
    for (AVPacket*& p : queue_)
        if (!(p = av_packet_alloc())) return false;
    format_ = format;
    first_ = count_ = 0;
    stopping_ = draining_ = false;
    error_ = 0;
    thread_ = std::thread([this] { run(); });
    return true;
}

bool PacketWriter::failed(std::string& failure) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error_, text, sizeof text);
    failure = text;
    return false;
}

bool PacketWriter::put(AVPacket* packet, std::string& failure) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return count_ < queue_size || error_; });
    if (error_) {
        av_packet_unref(packet);
        return failed(failure);
    }
    // The tail wraps: with first_ 6 and count_ 3 the packet goes into slot 1.
    av_packet_move_ref(queue_[(first_ + count_) % queue_size], packet);
    ++count_;
    changed_.notify_all();
    return true;
}

void PacketWriter::run() {
    for (;;) {
        AVPacket* p;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return count_ > 0 || stopping_ || draining_; });
            // Draining ends only on an empty ring, stopping at once.
            if (stopping_ || count_ == 0) return;
            // The slot stays counted during the unlocked write, so put cannot refill it.
            p = queue_[first_];
        }
        // The muxer takes the packet's data and leaves it empty.
        int r = error_ ? 0 : av_interleaved_write_frame(format_, p);
        // Buffered output can fail without the muxer's call reporting it.
        if (r >= 0 && format_->pb && format_->pb->error < 0) r = format_->pb->error;
        av_packet_unref(p);
        std::lock_guard<std::mutex> hold(lock_);
        if (r < 0 && !error_) error_ = r;
        first_ = (first_ + 1) % queue_size;
        --count_;
        changed_.notify_all();
    }
}

bool PacketWriter::finish(std::string& failure) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        draining_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    const bool ok = !error_ || failed(failure);
    // The thread has already drained and ended; this frees the slots.
    stop();
    return ok;
}

void PacketWriter::stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    for (AVPacket*& p : queue_) av_packet_free(&p);
    format_ = nullptr;
    count_ = 0;
}

}  // namespace pc::host
