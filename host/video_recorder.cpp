/*
 * Two threads share a ring of slots: take_frames copies the screen state into a free slot and
 * draws it, encode_frames writes the oldest slot out as PNG, video or both. lock_ guards the
 * ring's counters, the stop and end flags and the sound waiting in samples_; changed_ wakes either
 * thread. start() opens the outputs before it starts the threads; finish() joins them, encodes the
 * last sound and renames the video. A failed write sets failed_, which ends the sampling while the
 * encoder still empties the ring.
 */
#include "host/video_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "machine/frame_handoff.h"
#include "machine/session.h"
#include "machine/timebase.h"

namespace pc::host {

namespace {

// Frames come at least this far apart (see next_picture_start), so no two
// share a timestamp; a program that says otherwise is not believed.
constexpr uint64_t least_gap_ns = frame_ns_400 / 2;
constexpr int64_t look_ns = 100'000'000;          // how long the sampler waits before it looks at the stop
constexpr int64_t first_progress_ns = 3'000'000'000;

// What render_screen reads: memory, registers, palette, BIOS data.
void copy_screen(const SharedState& from, SharedState& to) {
    // A field that render_screen comes to need must be added here too: the slot's copy otherwise
    // keeps the value it was made with.
    std::memcpy(to.bda, from.bda, sizeof to.bda);
    std::memcpy(to.vram, from.vram, sizeof to.vram);
    std::memcpy(to.mono_text, from.mono_text, sizeof to.mono_text);
    std::memcpy(to.colour_text, from.colour_text, sizeof to.colour_text);
    std::memcpy(to.font, from.font, sizeof to.font);
    std::memcpy(&to.dac, &from.dac, sizeof to.dac);
    std::memcpy(&to.vga, &from.vga, sizeof to.vga);
}

uint64_t frame_period(const SharedState& s) {
    return vga_frame_lines(s.bda[pc::bda::video_mode]) == vga_lines_480 ? frame_ns_480 : frame_ns_400;
}

// The folder of --record-frames, made when it is not there.
bool make_folder(const std::string& path, std::string& failure) {
    struct stat st;
    // EEXIST passes because the path may already be a folder; stat then turns away a plain file of
    // that name. mkdir makes only the last part of the path, so a missing parent is a failure.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        failure = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        failure = "cannot write " + path + ": not a folder";
        return false;
    }
    if (access(path.c_str(), W_OK) != 0) {
        failure = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

Recorder::~Recorder() {
    // state_ is null until start() has succeeded and again after finish(), when there are no
    // threads to join and no temporary file to remove.
    if (!state_) return;  // a run that ended before its recording: nothing of it stays
    stop_threads();
    encoder_.abandon();
    if (!options_.video.empty()) unlink(temporary_.c_str());
}

void Recorder::stop_threads() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    // The sampler goes first: encode_frames returns only once sampler_done_ is set and the ring is
    // empty, so frames already taken are still encoded unless writing has failed.
    sampler_.join();
    coder_.join();
}

bool Recorder::start(SharedState& state, const RecordOptions& options, std::function<void(uint64_t)> sound_until,
                     std::function<uint64_t()> machine_now, std::string& failure) {
    options_ = options;
    sound_until_ = std::move(sound_until);
    machine_now_ = std::move(machine_now);
    if (!options_.frames.empty() && !make_folder(options_.frames, failure)) return false;
    if (!options_.video.empty()) {
        // A suffix on the final name keeps the file in the same folder, so finish() renames it
        // within one file system. The kind has to come from options_.video, as the temporary name
        // does not end in .mp4.
        temporary_ = options_.video + ".part-" + std::to_string(getpid());
        if (!encoder_.open(temporary_, options_.video, video_kind_for(options_.video), options_.width,
                           options_.height, failure)) {
            encoder_.abandon();
            unlink(temporary_.c_str());
            return false;
        }
        canvas_.assign(size_t(options_.width) * options_.height * 4, 0);
    }
    for (Slot& s : slots_) s.screen = std::make_unique<SharedState>();
    state_ = &state;
    wall_start_ns_ = host_clock_ns();
    next_progress_ns_ = wall_start_ns_ + first_progress_ns;
    if (state.virtual_time) handoff_begin(state);
    sampler_ = std::thread([this] { take_frames(); });
    coder_ = std::thread([this] { encode_frames(); });
    return true;
}

const std::string& Recorder::temporary_name() const { return temporary_; }

void Recorder::audio(const int16_t* samples, size_t count) {
    if (options_.video.empty()) return;
    std::lock_guard<std::mutex> hold(lock_);
    samples_.insert(samples_.end(), samples, samples + count);
}

// ------------------------------------------------------------ sampler
void Recorder::take_frames() {
    SharedState& s = *state_;
    auto stop = [&] {
        std::lock_guard<std::mutex> hold(lock_);
        return stopping_ || failed_;
    };
    if (s.virtual_time) {
        while (!stop()) {
            if (!handoff_wait(s, look_ns)) continue;
            // The program's word for the frame's time, kept in order.
            const uint64_t lowest = taken_ ? taken_time_ns_ + least_gap_ns : 0;
            // The max keeps the upper bound from falling below the lower one, which std::clamp
            // requires. With the last frame at 100 ms, a gap of, say, 7 ms and the machine at 120
            // ms, a claimed 90 becomes 107, 110 stays and 500 becomes 120.
            const uint64_t highest = std::max(lowest, machine_now_());
            const uint64_t said = read_once(s.frames.at_ns);
            const uint64_t at = std::clamp(said, lowest, highest);
            // Past the run's machine-time limit the run is over, whatever its
            // last step passed.
            Slot* taken = !options_.limit_ns || at <= options_.limit_ns ? take_frame(at) : nullptr;
            handoff_release(s);
            // The program goes on while its frame is drawn.
            if (taken) hand_over(*taken);
        }
        handoff_end(s);
    } else {
        uint64_t next =
            picture_start_at_or_after(machine_now_(), vga_frame_lines(read_once(s.bda[pc::bda::video_mode])));
        while (!stop()) {
            const uint64_t now = machine_now_();
            if (now < next) {
                std::unique_lock<std::mutex> hold(lock_);
                changed_.wait_for(hold, std::chrono::nanoseconds(next - now), [&] { return stopping_ || failed_; });
                continue;
            }
            // The frame is stamped with next, its picture's start, not with the moment the thread
            // woke, so a late wake-up does not shift the timing.
            if (!options_.limit_ns || next <= options_.limit_ns)
                if (Slot* taken = take_frame(next)) hand_over(*taken);
            // A host that fell far behind (suspended, overloaded) goes on from now.
            const uint64_t lines = vga_frame_lines(read_once(s.bda[pc::bda::video_mode]));
            next = next_picture_start(next, lines);
            // Up to four periods behind, missed frames are still taken one after another; beyond
            // that they are skipped. If the resumed start lies 10 periods after next, dropped_
            // grows by 10, counted in 400-line periods whatever the mode.
            if (now > next + 4 * frame_ns_400) {
                const uint64_t resumed = picture_start_at_or_after(now, lines);
                std::lock_guard<std::mutex> hold(lock_);
                dropped_ += (resumed - next) / frame_ns_400;
                next = resumed;
            }
        }
    }
    std::lock_guard<std::mutex> hold(lock_);
    sampler_done_ = true;
    changed_.notify_all();
}

Recorder::Slot* Recorder::take_frame(uint64_t time_ns) {
    Slot* slot;
    {
        std::unique_lock<std::mutex> hold(lock_);
        if (!state_->virtual_time && filled_ == slot_count) {
            ++dropped_;  // the program does not wait in real time
            return nullptr;
        }
        // Under virtual time the program waits for a free slot.
        changed_.wait(hold, [&] { return filled_ < slot_count || failed_; });
        if (failed_) return nullptr;
        // Free slots follow the filled ones: with first_ 2 and filled_ 2, slots 2 and 0 are in use
        // and (2 + 2) % 3 gives 1. Only the sampler fills slots, so this one stays free after the
        // lock is released.
        slot = &slots_[(first_ + filled_) % slot_count];
    }
    copy_screen(*state_, *slot->screen);
    slot->time_ns = time_ns;
    taken_time_ns_ = time_ns;
    ++taken_;
    // Must run without lock_ held: the samples come back through audio(), which takes it. It also
    // has to come before hand_over, so that the encoder finds this sound in samples_ when it gets
    // the frame.
    if (!options_.video.empty()) sound_until_(time_ns);  // the sound before the frame comes first
    return slot;
}

// The frame taken drawn from its copy of the screen, then passed on to the encoder.
void Recorder::hand_over(Slot& slot) {
    render_screen(*slot.screen, slot.time_ns, slot.frame);
    std::lock_guard<std::mutex> hold(lock_);
    ++filled_;
    changed_.notify_all();
}

// ------------------------------------------------------------ encoder
void Recorder::encode_frames() {
    for (;;) {
        Slot* slot;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return filled_ > 0 || sampler_done_; });
            if (filled_ == 0) return;
            slot = &slots_[first_];
        }
        // The slot still counts in filled_ while it is encoded, so the sampler cannot overwrite
        // it. After a failure slots are passed over without encoding, which keeps the ring moving
        // until the sampler ends.
        if (!failed_ && !encode(*slot)) fail(failure_);
        std::lock_guard<std::mutex> hold(lock_);
        first_ = (first_ + 1) % slot_count;
        --filled_;
        changed_.notify_all();
    }
}

bool Recorder::encode(Slot& slot) {
    std::swap(frame_, slot.frame);
    std::string failure;
    if (!options_.frames.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "frame-%06llu-%llu.png", (unsigned long long)frames_,
                      (unsigned long long)(slot.time_ns / 1000));
        const std::string path = options_.frames + "/" + name;
        if (!write_png(path, frame_, failure)) {
            // "cannot write DIR: REASON (frame-N-T.png)"
            const std::string named = "cannot write " + path + ": ";
            const std::string reason = failure.rfind(named, 0) == 0 ? failure.substr(named.size()) : failure;
            failure_ = "cannot write " + options_.frames + ": " + reason + " (" + name + ")";
            return false;
        }
    }
    if (!options_.video.empty()) {
        const bool same = !scale_changes();
        {
            std::lock_guard<std::mutex> hold(lock_);
            // Only the swap needs the lock, so audio() can go on adding samples while these are
            // encoded. sound_ was cleared after the frame before, so samples_ starts empty again.
            sound_.swap(samples_);
        }
        const bool ok = encoder_.audio(sound_.data(), sound_.size(), failure) &&
                        encoder_.video(canvas_.data(), options_.width * 4, slot.time_ns, frame_period(*slot.screen),
                                       same, tiles_changed_.data(), failure);
        sound_.clear();
        if (!ok) {
            failure_ = failure;
            return false;
        }
    }
    // previous_ has to be the frame that canvas_ now shows, since scale_changes() leaves unchanged
    // tiles on the canvas as they are.
    std::swap(frame_, previous_);
    ++frames_;
    last_time_ns_ = slot.time_ns;
    progress(slot.time_ns, false);
    return true;
}

// Scales the tiles of the video's grid whose source pixels differ from the
// frame before's into the canvas, and marks them; false when none did.
bool Recorder::scale_changes() {
    const int columns = encoder_.columns(), rows = encoder_.rows(), w = frame_.width, h = frame_.height;
    const bool resized = frames_ == 0 || w != previous_.width || h != previous_.height;
    tiles_changed_.assign(size_t(columns) * rows, 0);
    bool any = false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Rect cell = grid_cell(options_.width, options_.height, columns, rows, c, r);
            if (!resized && !differs(scaler_.source_area(w, h, options_.width, options_.height, cell))) continue;
            scaler_.scale_area(frame_.rgb.data(), w, h, canvas_.data(), options_.width, options_.height,
                               options_.width * 4, cell);
            tiles_changed_[size_t(r) * columns + c] = 1;
            any = true;
        }
    return any;
}

bool Recorder::differs(Rect source) const {
    // Three bytes a pixel: in a frame 320 wide, x 4 of row 2 is at 2 * 960 + 12 = 1932. One offset
    // serves both frames only because their sizes are equal, which scale_changes() checks first.
    const size_t pitch = size_t(frame_.width) * 3;
    for (int y = source.y; y < source.y + source.h; ++y) {
        const size_t at = y * pitch + size_t(source.x) * 3;
        if (std::memcmp(&frame_.rgb[at], &previous_.rgb[at], size_t(source.w) * 3) != 0) return true;
    }
    return false;
}

// Takes lock_ itself, so the caller must not hold it. The notify frees a sampler waiting in
// take_frame for a slot, which then returns null.
void Recorder::fail(const std::string& why) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!failed_) failure_ = why;
        failed_ = true;
        changed_.notify_all();
    }
    handoff_end(*state_);
    request_stop(*state_, 1);
}

void Recorder::progress(uint64_t time_ns, bool last) {
    if (options_.quiet) return;
    const int64_t now = host_clock_ns();
    // During the run this limits how often a line appears; at the end a closing line comes only if
    // one was shown before, so a short run prints nothing.
    if (last ? !progress_shown_ : now < next_progress_ns_) return;
    const bool terminal = isatty(2);
    const double machine = double(time_ns) / 1e9, wall = double(now - wall_start_ns_) / 1e9;
    std::fprintf(stderr, "%spcrun: recording %.1f s of machine time, %llu frames, %.1f times real time%s",
                 terminal ? "\r" : "", machine, (unsigned long long)frames_, wall > 0 ? machine / wall : 0.0,
                 terminal && !last ? "" : "\n");
    if (last && dropped_) std::fprintf(stderr, "pcrun: %llu frames came too fast to take\n", (unsigned long long)dropped_);
    std::fflush(stderr);
    progress_shown_ = true;
    next_progress_ns_ = now + (terminal ? 500'000'000 : 10'000'000'000);
}

bool Recorder::finish(uint64_t end_ns, std::string& failure) {
    if (!state_) return true;
    stop_threads();
    bool ok = !failed_;
    if (ok && !options_.video.empty()) {
        // The threads have ended, so the last samples are encoded here. The max takes the sound at
        // least as far as the last frame when end_ns is earlier.
        sound_until_(std::max(end_ns, last_time_ns_));
        std::string why;
        ok = encoder_.audio(samples_.data(), samples_.size(), why) && encoder_.finish(why);
        if (!ok) failure_ = why;
        samples_.clear();
    }
    if (!options_.video.empty()) {
        // The encoder closes the file before it is renamed or removed, so the final name is given
        // only to a finished video.
        encoder_.abandon();
        if (ok && std::rename(temporary_.c_str(), options_.video.c_str()) != 0) {
            failure_ = "cannot write " + options_.video + ": " + std::strerror(errno);
            ok = false;
        }
        if (!ok) unlink(temporary_.c_str());
    }
    progress(last_time_ns_, true);
    failure = failure_;
    state_ = nullptr;
    return ok;
}

}  // namespace pc::host
