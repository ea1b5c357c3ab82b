/*
 * Encodes timed BGR0 frames and mono 16-bit sound through FFmpeg, as H.264 with AAC in MP4 or as
 * lossless FFV1 with FLAC in Matroska. A run is open, then video and audio calls, then finish;
 * both streams pass their packets to one writer on the shared format context. FFV1 frames come
 * either from the tile coder, which yields a packet at once, or from libavcodec, whose packets are
 * collected by drain. The last FFV1 packet is kept so that an unchanged picture can be written
 * again without coding it. A failed call leaves its objects in place until abandon runs, from the
 * next open, from finish or from the destructor.
 */
#include "host/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "host/ffv1_slice.h"
#include "machine/audio.h"

namespace pc::host {

namespace {

// Unit of the video times: callers give nanoseconds, which video() divides by 1000.
constexpr AVRational microsecond = {1, 1'000'000};
// Frames of a 400-line mode a second, for the encoders' rate control only;
// every frame carries its own time.
constexpr AVRational nominal_rate = {25'175'000, 800 * 449};

std::string error_text(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// Compares ASCII letters without case, so RUN.MP4 matches too. The length check keeps the substr
// start from wrapping below zero.
bool ends_with_mp4(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".mp4";
}

}  // namespace

// Every other ending, or none at all, selects FFV1 in Matroska.
VideoKind video_kind_for(const std::string& path) {
    return ends_with_mp4(path) ? VideoKind::h264_mp4 : VideoKind::ffv1_mkv;
}

VideoEncoder::~VideoEncoder() { abandon(); }

// Always returns false, so callers can return its result directly. An error of 0 means there is no
// FFmpeg code to explain; an empty `what` leaves the FFmpeg text alone after the name. `what` is
// copied before failure is assigned, because video() passes failure's own characters.
bool VideoEncoder::failed(const char* what, int error, std::string& failure) {
    std::string why = what;
    if (error) why += (why.empty() ? "" : ": ") + error_text(error);
    failure = "cannot write " + name_ + ": " + why;
    return false;
}

bool VideoEncoder::open(const std::string& path, const std::string& name, VideoKind kind, int width, int height,
                        std::string& failure) {
    // Frees what an earlier run or a half-done open left behind, as the error returns below free
    // nothing themselves.
    abandon();
    name_ = name;
    av_log_set_level(AV_LOG_ERROR);  // the encoders' chatter is not for the run's stderr
    kind_ = kind;
    const bool h264 = kind == VideoKind::h264_mp4;
    int r = avformat_alloc_output_context2(&format_, nullptr, h264 ? "mp4" : "matroska", path.c_str());
    if (r < 0 || !format_) return failed("no muxer", r, failure);
    // No library versions or random identifiers in the file: the same run
    // makes the same bytes.
    format_->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vc = h264 ? avcodec_find_encoder_by_name("libx264") : avcodec_find_encoder(AV_CODEC_ID_FFV1);
    if (!vc) return failed(h264 ? "FFmpeg has no libx264 encoder" : "FFmpeg has no FFV1 encoder", 0, failure);
    video_ = avcodec_alloc_context3(vc);
    video_->width = width;
    video_->height = height;
    video_->time_base = microsecond;
    video_->framerate = nominal_rate;
    video_->sample_aspect_ratio = {1, 1};
    video_->flags |= AV_CODEC_FLAG_BITEXACT;
    if (h264) {
        video_->pix_fmt = AV_PIX_FMT_YUV420P;
        video_->gop_size = 600;
        video_->thread_count = 2;  // fixed: x264's output depends on its threads
        video_->colorspace = AVCOL_SPC_BT709;
        video_->color_primaries = AVCOL_PRI_BT709;
        video_->color_trc = AVCOL_TRC_BT709;
        video_->color_range = AVCOL_RANGE_MPEG;
        av_opt_set(video_->priv_data, "preset", "veryfast", 0);
        av_opt_set(video_->priv_data, "crf", "18", 0);
    } else {
        // Every frame a key frame with its own contexts: a frame that shows
        // the same as the one before is stored as the same packet again.
        video_->pix_fmt = AV_PIX_FMT_BGR0;
        video_->gop_size = 1;
        // Version 3 of FFV1 is the one with slices and with the configuration record that
        // use_tiles reads.
        video_->level = 3;
        video_->thread_count = 0;  // as many as there are cores
        video_->thread_type = FF_THREAD_SLICE;
        // The slices of the tile grid (frames put together from tiles),
        // or of whole frames where the tiles cannot be.
        video_->slices = tile_columns * tile_rows;
        av_opt_set(video_->priv_data, "slicecrc", "1", 0);
        av_opt_set(video_->priv_data, "coder", "rice", 0);
        av_opt_set(video_->priv_data, "context", "0", 0);
    }
    // These containers keep the codec's setup in the file header. The flag must be set before
    // avcodec_open2, which then fills extradata; use_tiles depends on that.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(video_, vc, nullptr)) < 0) return failed("cannot start the video encoder", r, failure);

    const AVCodec* ac = avcodec_find_encoder(h264 ? AV_CODEC_ID_AAC : AV_CODEC_ID_FLAC);
    if (!ac) return failed(h264 ? "FFmpeg has no AAC encoder" : "FFmpeg has no FLAC encoder", 0, failure);
    audio_ = avcodec_alloc_context3(ac);
    audio_->sample_rate = audio_rate;
    // FFmpeg's AAC encoder takes planar floats, FLAC the 16-bit samples as they are; send_samples
    // converts accordingly.
    audio_->sample_fmt = h264 ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    av_channel_layout_default(&audio_->ch_layout, 1);
    audio_->time_base = {1, audio_rate};
    audio_->flags |= AV_CODEC_FLAG_BITEXACT;
    if (h264) audio_->bit_rate = 160'000;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((r = avcodec_open2(audio_, ac, nullptr)) < 0) return failed("cannot start the audio encoder", r, failure);

    video_stream_ = avformat_new_stream(format_, nullptr);
    audio_stream_ = avformat_new_stream(format_, nullptr);
    if (!video_stream_ || !audio_stream_) return failed("out of memory", 0, failure);
    // Copies the parameters, extradata included, so it must come after avcodec_open2 and before
    // video_ may be freed for tiles.
    avcodec_parameters_from_context(video_stream_->codecpar, video_);
    avcodec_parameters_from_context(audio_stream_->codecpar, audio_);
    video_stream_->time_base = microsecond;
    audio_stream_->time_base = audio_->time_base;

    picture_ = av_frame_alloc();
    sound_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    last_ = av_packet_alloc();
    if (!picture_ || !sound_ || !packet_ || !last_) return failed("out of memory", 0, failure);
    picture_->format = video_->pix_fmt;
    picture_->width = width;
    picture_->height = height;
    // Only H.264 needs a picture buffer of its own, as the target of the colour conversion; for
    // FFV1, video() points the frame at the caller's pixels.
    if (h264) {
        if ((r = av_frame_get_buffer(picture_, 0)) < 0) return failed("out of memory", r, failure);
        convert_ = sws_getContext(width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV420P, SWS_POINT,
                                  nullptr, nullptr, nullptr);
        if (!convert_) return failed("no colour conversion", 0, failure);
        // Video range, BT.709 coefficients, as the stream says.
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        // Source range 1 is full, target range 0 is video range. Brightness is 0, and contrast and
        // saturation are 1 << 16, which is 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(convert_, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    }

    // Frames from tiles need the whole-frame encoder for its configuration record alone.
    if (!h264 && use_tiles(width, height)) avcodec_free_context(&video_);

    // Opening for writing empties an existing file, so it waits until the encoders have started: a
    // missing encoder leaves the old file as it was.
    if ((r = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) return failed("", r, failure);
    // MP4 keeps the start of the streams in its movie time scale: in
    // microseconds too, so that the first frame keeps its time.
    AVDictionary* settings = nullptr;
    if (h264) av_dict_set(&settings, "movie_timescale", "1000000", 0);
    // The muxer may change the streams' time bases here, which is why packet times are rescaled to
    // the stream's base and not assumed to be microseconds.
    r = avformat_write_header(format_, &settings);
    av_dict_free(&settings);
    if (r < 0) return failed("cannot write the header", r, failure);
    // The writer starts only once the header is out, since packets must follow it. finish()
    // refuses to run until header_written_ is set.
    if (!writer_.start(format_)) return failed("out of memory", 0, failure);
    header_written_ = true;
    return true;
}

// FFV1 frames from tiles on the grid of the stream's configuration record,
// when libavcodec codes such tiles.
bool VideoEncoder::use_tiles(int width, int height) {
    int columns = 0, rows = 0;
    std::string why;
    // Any of the three failing means no tiles, and open() then keeps the libavcodec encoder. The
    // reason in `why` is dropped because this is a fallback, not an error.
    if (!video_->extradata ||
        !ffv1::read_slice_grid(video_->extradata, size_t(video_->extradata_size), columns, rows) ||
        !tiles_.open(width, height, columns, rows, av_cpu_count(), why)) {
        tiles_.close();
        return false;
    }
    // From here video() takes the tile path and finish() skips flushing video_, which open()
    // frees.
    tiled_ = true;
    columns_ = columns;
    rows_ = rows;
    return true;
}

bool VideoEncoder::write(AVPacket* packet, std::string& failure) {
    std::string why;
    if (!writer_.put(packet, why)) return failed(why.c_str(), 0, failure);
    return true;
}

// Writes every packet the codec has ready. EAGAIN (it wants more input) and EOF (it is flushed)
// both end the loop as success.
bool VideoEncoder::drain(AVCodecContext* codec, AVStream* stream, bool keep_last, std::string& failure) {
    for (;;) {
        const int r = avcodec_receive_packet(codec, packet_);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return failed("encoding", r, failure);
        packet_->stream_index = stream->index;
        if (codec == video_) {
            ++frames_back_;
            // Packets can come back later than their frames and in another order, so the duration
            // is found by pts. The search runs before the rescale, while both times are still in
            // the codec's time base.
            auto d = std::find_if(durations_.begin(), durations_.end(),
                                  [&](const Duration& e) { return e.pts == packet_->pts; });
            if (d != durations_.end()) {
                packet_->duration = d->duration;
                durations_.erase(d);
            }
        }
        // Rescales the duration set above along with pts and dts, so it has to follow that step.
        av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
        if (keep_last) {
            // last_ is taken after the rescale and with its stream index set, so a repeat needs
            // only new times.
            av_packet_unref(last_);
            av_packet_ref(last_, packet_);
        }
        if (!write(packet_, failure)) return false;
    }
}

// A null frame flushes the encoder, and is not counted as sent.
bool VideoEncoder::encode_video(AVFrame* frame, std::string& failure) {
    const int r = avcodec_send_frame(video_, frame);
    if (r < 0) return failed("encoding", r, failure);
    if (frame) ++frames_sent_;
    if (!drain(video_, video_stream_, kind_ == VideoKind::ffv1_mkv, failure)) return false;
    // last_ belongs to the frame just sent only when every frame has come back. With 3 sent and 2
    // back it would hold the second picture, and a repeat would show the wrong one.
    last_valid_ = frame && kind_ == VideoKind::ffv1_mkv && frames_back_ == frames_sent_;
    return true;
}

bool VideoEncoder::encode_audio(AVFrame* frame, std::string& failure) {
    const int r = avcodec_send_frame(audio_, frame);
    if (r < 0) return failed("encoding the sound", r, failure);
    return drain(audio_, audio_stream_, false, failure);
}

// Takes one of four ways: repeat the last packet, convert and encode for H.264, code tiles, or
// hand the whole frame to libavcodec's FFV1. Only the tile path uses `changed`.
bool VideoEncoder::video(const uint8_t* bgr0, int pitch, uint64_t time_ns, uint64_t duration_ns, bool same,
                         const uint8_t* changed, std::string& failure) {
    // Both divisions cut off the remainder: 14,268,999 ns becomes 14,268 microseconds.
    const int64_t pts = int64_t(time_ns / 1000), duration = int64_t(duration_ns / 1000);
    // `same` is only a hint: without a valid last packet the picture is encoded again. That is the
    // case for each MP4 frame, where last_valid_ is never set.
    if (same && last_valid_) {
        // The clone shares the coded data by reference and has its own times, so last_ stays
        // usable for further repeats.
        AVPacket* again = av_packet_clone(last_);
        if (!again) return failed("out of memory", 0, failure);
        again->pts = again->dts = av_rescale_q(pts, microsecond, video_stream_->time_base);
        again->duration = av_rescale_q(duration, microsecond, video_stream_->time_base);
        const bool ok = write(again, failure);
        av_packet_free(&again);
        return ok;
    }
    if (kind_ == VideoKind::h264_mp4) {
        // The encoder may still hold the buffer of an earlier frame; this gives picture_ a fresh
        // one then, instead of drawing over a picture not yet coded.
        const int r = av_frame_make_writable(picture_);
        if (r < 0) return failed("out of memory", r, failure);
        const uint8_t* planes[1] = {bgr0};
        const int pitches[1] = {pitch};
        sws_scale(convert_, planes, pitches, 0, video_->height, picture_->data, picture_->linesize);
        picture_->pts = pts;
        // Stored before encoding, because drain looks it up inside the encode_video call.
        durations_.push_back({pts, duration});
        return encode_video(picture_, failure);
    }
    if (tiled_) {
        if (!tiles_.code(bgr0, pitch, changed, packet_, failure)) return failed(failure.c_str(), 0, failure);
        packet_->stream_index = video_stream_->index;
        packet_->pts = packet_->dts = av_rescale_q(pts, microsecond, video_stream_->time_base);
        packet_->duration = av_rescale_q(duration, microsecond, video_stream_->time_base);
        av_packet_unref(last_);
        if (av_packet_ref(last_, packet_) < 0) return failed("out of memory", 0, failure);
        // The tile coder's packet is for this very frame, so no count of frames sent and back is
        // needed.
        last_valid_ = true;
        return write(packet_, failure);
    }
    // FFV1 takes the pixels as they are (the encoder copies them).
    picture_->data[0] = const_cast<uint8_t*>(bgr0);
    picture_->linesize[0] = pitch;
    picture_->pts = pts;
    durations_.push_back({pts, duration});
    return encode_video(picture_, failure);
}

// Collects samples until whole encoder frames are full and keeps the rest for the next call or
// finish(). With AAC's frames of 1024, 2500 samples make two frames and leave 452 pending. An
// encoder without a fixed size gets frames of 4096.
bool VideoEncoder::audio(const int16_t* samples, size_t count, std::string& failure) {
    pending_.insert(pending_.end(), samples, samples + count);
    const size_t frame_size = audio_->frame_size > 0 ? size_t(audio_->frame_size) : 4096;
    size_t used = 0;
    bool ok = true;
    while (ok && pending_.size() - used >= frame_size) {
        ok = send_samples(pending_.data() + used, frame_size, failure);
        used += frame_size;
    }
    // Removing the used samples once, after the loop, saves moving the rest down for each frame.
    pending_.erase(pending_.begin(), pending_.begin() + long(used));
    return ok;
}

// Wraps the samples in one frame and encodes it. The fields are set anew on each call because
// av_frame_unref at the end resets them, and av_frame_get_buffer needs format, count and layout to
// size the buffer.
bool VideoEncoder::send_samples(const int16_t* samples, size_t count, std::string& failure) {
    sound_->nb_samples = int(count);
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = audio_rate;
    av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout);
    int r = av_frame_get_buffer(sound_, 0);
    if (r < 0) return failed("out of memory", r, failure);
    if (audio_->sample_fmt == AV_SAMPLE_FMT_S16) {
        std::memcpy(sound_->data[0], samples, count * 2);
    } else {
        // The sound is mono, so plane 0 holds all of it. Dividing by 32768 maps -32768 to -1.0 and
        // 16384 to 0.5.
        float* out = reinterpret_cast<float*>(sound_->data[0]);
        for (size_t i = 0; i < count; ++i) out[i] = float(samples[i]) / 32768.0f;
    }
    // The audio time base is one sample, so the running count is the time; sound therefore runs
    // from 0 without gaps.
    sound_->pts = samples_sent_;
    samples_sent_ += int64_t(count);
    const bool ok = encode_audio(sound_, failure);
    av_frame_unref(sound_);
    return ok;
}

// Sends the leftover samples as a last, possibly shorter frame, flushes the encoders, ends the
// writer, then writes the trailer. The first failure is the one reported, and everything is
// released either way.
bool VideoEncoder::finish(std::string& failure) {
    if (!format_ || !header_written_) return failed("not open", 0, failure);
    bool ok = true;
    if (!pending_.empty()) ok = send_samples(pending_.data(), pending_.size(), failure);
    pending_.clear();
    // A null frame makes each encoder give up what it still holds. With tiles there is no video_
    // left to flush.
    ok = ok && encode_audio(nullptr, failure) && (tiled_ || encode_video(nullptr, failure));
    std::string why;
    // The writer is ended even after a failure, and before the trailer, which must follow the last
    // packet.
    if (!writer_.finish(why) && ok) ok = failed(why.c_str(), 0, failure);
    if (ok) {
        const int r = av_write_trailer(format_);
        if (r < 0) ok = failed("cannot end the file", r, failure);
    }
    // Closing flushes buffered output, so a write error can first show up here. It also clears pb,
    // so abandon() does not close it again.
    const int r = avio_closep(&format_->pb);
    if (ok && r < 0) ok = failed("", r, failure);
    header_written_ = false;
    abandon();
    return ok;
}

// Returns the object to its state before open; it may be called at any time, even twice, as the
// FFmpeg free functions accept null. The writer stops first because it was started on format_,
// which is freed below.
void VideoEncoder::abandon() {
    writer_.stop();
    // avformat_free_context does not close the file, so that is done first.
    if (format_ && format_->pb) avio_closep(&format_->pb);
    if (format_) avformat_free_context(format_);
    format_ = nullptr;
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    av_frame_free(&picture_);
    av_frame_free(&sound_);
    av_packet_free(&packet_);
    av_packet_free(&last_);
    sws_freeContext(convert_);
    // sws_freeContext gets the pointer by value and cannot clear it, unlike the calls above that
    // take its address.
    convert_ = nullptr;
    // The streams belonged to format_ and went with it, so the pointers are only cleared.
    video_stream_ = audio_stream_ = nullptr;
    tiles_.close();
    header_written_ = last_valid_ = tiled_ = false;
    columns_ = tile_columns;
    rows_ = tile_rows;
    frames_sent_ = frames_back_ = 0;
    samples_sent_ = 0;
    pending_.clear();
    durations_.clear();
}

}  // namespace pc::host
