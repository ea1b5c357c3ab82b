// Recording a run as the monitor shows it: --record-video (a video file with
// the sound) and --record-frames (a PNG for every frame). One frame is taken
// for every frame the VGA shows, at the machine time its picture starts.
// Under virtual time the running program hands each frame over at that
// moment (machine/frame_handoff.h); in real time the host takes it by its
// own clock. The thread that takes a copy of the screen state draws it
// (the program going on meanwhile) and passes it to a thread that scales
// and encodes it, a few frames at most held at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/sharp_scaler.h"
#include "host/video_encoder.h"
#include "machine/render.h"
#include "machine/state.h"

namespace pc::host {

struct RecordOptions {
    std::string video;   // --record-video FILE, or empty
    std::string frames;  // --record-frames DIR, or empty
    int width = 1440, height = 1080;
    bool quiet = false;  // no progress line
    uint64_t limit_ns = 0;  // the run's machine-time limit (0: none): no frame after it
};

class Recorder {
public:
    ~Recorder();
    // Before the first program runs. `sound_until(t)` brings the run's
    // sound up to machine time t; its samples come back through audio().
    // `machine_now` is machine time as the host keeps it.
    bool start(SharedState& state, const RecordOptions& options, std::function<void(uint64_t)> sound_until,
               std::function<uint64_t()> machine_now, std::string& failure);
    bool recording() const { return state_ != nullptr; }
    // The name the video has until finish() gives it its own.
    const std::string& temporary_name() const;
    // The sound's next samples, from machine time 0 on (any thread).
    void audio(const int16_t* samples, size_t count);
    // After the run: the frames still on their way, the sound up to
    // `end_ns`; the file gets its name. False, with what went wrong, when
    // anything could not be written (then no file is left).
    bool finish(uint64_t end_ns, std::string& failure);

private:
    struct Slot {
        std::unique_ptr<SharedState> screen;  // the parts of the state that the monitor shows
        uint64_t time_ns = 0;
        Frame frame;  // the screen drawn
    };
    static constexpr int slot_count = 3;

    void stop_threads();
    void take_frames();
    Slot* take_frame(uint64_t time_ns);
    void hand_over(Slot& slot);
    void encode_frames();
    bool encode(Slot& slot);
    bool scale_changes();
    bool differs(Rect source) const;
    void fail(const std::string& why);
    void progress(uint64_t time_ns, bool last);

    SharedState* state_ = nullptr;
    RecordOptions options_;
    std::function<void(uint64_t)> sound_until_;
    std::function<uint64_t()> machine_now_;
    std::string temporary_;
    VideoEncoder encoder_;
    SharpScaler scaler_;
    std::vector<uint8_t> canvas_;  // the scaled frame, bgr0
    std::vector<uint8_t> tiles_changed_;  // the tiles of the encoder's grid that changed on it
    Frame frame_, previous_;
    uint64_t frames_ = 0, dropped_ = 0, last_time_ns_ = 0;
    int64_t wall_start_ns_ = 0, next_progress_ns_ = 0;
    bool progress_shown_ = false;

    std::mutex lock_;
    std::condition_variable changed_;
    Slot slots_[slot_count];
    int filled_ = 0, first_ = 0;        // slots with a frame, from first_ on
    bool stopping_ = false, sampler_done_ = false;
    std::atomic<bool> failed_{false};  // also read by the encoder without the lock
    std::string failure_;
    std::vector<int16_t> samples_;      // sound not yet encoded
    std::vector<int16_t> sound_;        // the encoder's share of it
    uint64_t taken_ = 0;                // frames the sampler has taken
    uint64_t taken_time_ns_ = 0;
    std::thread sampler_, coder_;
};

}  // namespace pc::host
