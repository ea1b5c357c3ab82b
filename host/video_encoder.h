// A video file of the run with FFmpeg's libraries: lossless FFV1 with FLAC
// in Matroska, or H.264 with AAC in MP4. Frames come with their machine
// time (the stream's time base is a microsecond, so a change of the frame
// rate keeps the timing); the sound comes as one run of samples at
// audio_rate from machine time 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/ffv1_tiles.h"
#include "host/packet_writer.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace pc::host {

enum class VideoKind { ffv1_mkv, h264_mp4 };

// H.264 in MP4 for a name ending in .mp4, FFV1 in Matroska for any other.
VideoKind video_kind_for(const std::string& path);

class VideoEncoder {
public:
    ~VideoEncoder();
    // Writes to `path` a video of width x height (even numbers); messages
    // call it `name`.
    bool open(const std::string& path, const std::string& name, VideoKind kind, int width, int height,
              std::string& failure);
    // The grid of tiles that video() takes changes on.
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The frame shown from machine time `time_ns`: width x height pixels of
    // bytes B, G, R, 0, rows `pitch` bytes apart. `same`: the picture is the
    // one of the frame before, which the file may then store again as it is.
    // `changed`: a flag for each tile of the grid (grid_cell), row by row,
    // set where the picture may differ from the frame before; null: all.
    bool video(const uint8_t* bgr0, int pitch, uint64_t time_ns, uint64_t duration_ns, bool same,
               const uint8_t* changed, std::string& failure);
    // The next samples of the sound.
    bool audio(const int16_t* samples, size_t count, std::string& failure);
    // Ends both streams and the file.
    bool finish(std::string& failure);
    // Closes the file as it is (after a failure).
    void abandon();

    // The grid: slices of the video's frames; 64 in all keeps a tile small
    // enough for libavcodec to code as one slice up to 2560 x 1920.
    static constexpr int tile_columns = 8, tile_rows = 8;

private:
    bool use_tiles(int width, int height);
    bool encode_video(AVFrame* frame, std::string& failure);
    bool encode_audio(AVFrame* frame, std::string& failure);
    bool send_samples(const int16_t* samples, size_t count, std::string& failure);
    bool drain(AVCodecContext* codec, AVStream* stream, bool keep_last, std::string& failure);
    bool write(AVPacket* packet, std::string& failure);
    bool failed(const char* what, int error, std::string& failure);

    AVFormatContext* format_ = nullptr;
    AVCodecContext *video_ = nullptr, *audio_ = nullptr;
    AVStream *video_stream_ = nullptr, *audio_stream_ = nullptr;
    AVFrame *picture_ = nullptr, *sound_ = nullptr;
    AVPacket *packet_ = nullptr, *last_ = nullptr;
    SwsContext* convert_ = nullptr;
    VideoKind kind_ = VideoKind::ffv1_mkv;
    std::string name_;
    bool header_written_ = false;
    bool last_valid_ = false;      // last_ holds the packet of the last frame sent
    PacketWriter writer_;
    Ffv1Tiles tiles_;
    bool tiled_ = false;           // FFV1 frames put together from tiles
    int columns_ = tile_columns, rows_ = tile_rows;
    uint64_t frames_sent_ = 0, frames_back_ = 0;
    struct Duration {
        int64_t pts, duration;
    };
    std::vector<Duration> durations_;  // of the frames the video encoder still holds
    std::vector<int16_t> pending_;     // samples short of a whole audio frame
    int64_t samples_sent_ = 0;
};

}  // namespace pc::host
