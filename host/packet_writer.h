// Writes a file's packets on a thread of its own, in the order they come,
// so that coding the next frame goes on while the last is written: a
// recording's file takes gigabytes, and writing them costs as much as a
// good part of the coding. A few packets at most wait.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct AVFormatContext;
struct AVPacket;

namespace pc::host {

class PacketWriter {
public:
    ~PacketWriter();
    // Packets go to `format` (its header written) from now on.
    bool start(AVFormatContext* format);
    // Takes the packet's data (the packet is left empty). False, with what
    // went wrong, once any write has failed.
    bool put(AVPacket* packet, std::string& failure);
    // Waits until every packet taken is written; then the thread ends.
    bool finish(std::string& failure);
    // Ends the thread; packets still waiting are dropped.
    void stop();

private:
    static constexpr int queue_size = 8;
    void run();
    bool failed(std::string& failure);

    AVFormatContext* format_ = nullptr;
    AVPacket* queue_[queue_size] = {};
    int first_ = 0, count_ = 0;
    bool stopping_ = false, draining_ = false;
    int error_ = 0;  // the first write's failure, or 0
    std::mutex lock_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace pc::host
