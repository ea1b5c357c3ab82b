// pcrun --record-frames and --record-video, end to end under virtual time:
// one frame for every frame the machine shows, at the machine time its
// picture starts, as a snapshot shows it; the video's sound the same
// samples as --record-audio; the same file from the same run.
#include <gtest/gtest.h>

#include <dirent.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host/sharp_scaler.h"
#include "host/tests/held_pcrun.h"
#include "machine/render.h"
#include "machine/timebase.h"

namespace {

using pc::testing::read_bytes;
using pc::testing::read_file;
using pc::testing::read_png_rgb;
using pc::testing::run_command;
using pc::testing::run_held_pcrun;
using pc::testing::TempDir;

struct FrameFile {
    unsigned long long number, time_us;
    std::string path;
};

// The frame files of a folder in their order; a name of another form fails the test.
std::vector<FrameFile> frame_files(const std::string& dir) {
    std::vector<FrameFile> out;
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        FrameFile f{};
        EXPECT_EQ(std::sscanf(name.c_str(), "frame-%llu-%llu.png", &f.number, &f.time_us), 2) << name;
        char expected[64];
        std::snprintf(expected, sizeof expected, "frame-%06llu-%llu.png", f.number, f.time_us);
        EXPECT_EQ(name, expected);
        f.path = dir + "/" + name;
        out.push_back(f);
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const FrameFile& a, const FrameFile& b) { return a.number < b.number; });
    return out;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool operator==(const Picture&) const = default;
};

Picture picture(const std::string& path) {
    Picture p;
    EXPECT_TRUE(read_png_rgb(path, p.width, p.height, p.rgb)) << path;
    return p;
}

// When frame n's picture starts in a 400-line mode: the end of its
// retrace, 45 of 449 lines in, in microseconds (rounded down).
unsigned long long picture_start_us(unsigned long long n) {
    const unsigned long long dots = n * 800 * 449 + 800 * 45;
    return (dots * 1'000'000'000ull + 25'175'000 - 1) / 25'175'000 / 1000;
}

std::string record_program(const std::string& tail) { return std::string(RECORD_PROGRAM) + " " + tail; }

bool have_ffmpeg() { return run_command("ffprobe -version && ffmpeg -version").code == 0; }

// ffprobe's values of one stream, one a line.
std::vector<std::string> probe(const std::string& file, const std::string& stream, const std::string& entries) {
    const auto run = run_command("ffprobe -v error -select_streams " + stream + " -show_entries " + entries +
                                 " -of default=noprint_wrappers=1:nokey=1 " + file + " 2>&1");
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(PcrunRecord, EveryFrameIsTheScreenAsASnapshotShowsIt) {
    TempDir d("pcrec");
    constexpr int n = 12;
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "{snap " + d.file("snap" + std::to_string(i) + ".png") + "}{wait 1}";
    const auto run = run_held_pcrun("--headless --virtual-time --keys " + d.write("keys.txt", keys) +
                                    " --record-frames " + d.file("frames") + " " +
                                    record_program("frames " + std::to_string(n)));
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<FrameFile> frames = frame_files(d.file("frames"));
    // Frame 0 is the blank screen of the mode set; frame k + 1 shows what
    // the program drew in the retrace before it. The last drawing never
    // shows: the program ends in the retrace.
    ASSERT_EQ(frames.size(), size_t(n));
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].path);
        EXPECT_EQ(frames[i].number, i);
        EXPECT_EQ(frames[i].time_us, picture_start_us(i));
    }
    for (int i = 0; i + 1 < n; ++i) {
        SCOPED_TRACE(i);
        const Picture snap = picture(d.file("snap" + std::to_string(i) + ".png")), frame = picture(frames[i + 1].path);
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 200);
        EXPECT_TRUE(frame == snap);
        // The program's own row and colour of that frame.
        const uint8_t* row = &frame.rgb[size_t(i % 200) * 320 * 3];
        EXPECT_EQ(row[0], 255);
        const uint8_t* other = &frame.rgb[size_t((i + 1) % 200) * 320 * 3];
        EXPECT_EQ(other[0], pc::dac_to_8bit(uint8_t(i & 63)));
        EXPECT_EQ(other[1], pc::dac_to_8bit(uint8_t((i * 7) & 63)));
    }
}

// 0.3 s each of text mode, mode 13h, mode 12h and text mode: every frame
// in its mode's size, one frame period after the one before (70.09 Hz in
// the 400-line modes, 59.94 Hz in the 480-line one) once the new mode's
// frames have begun, and the video holds the same frames at the same times.
TEST(PcrunRecord, AChangeOfModeKeepsTheFramesInStep) {
    TempDir d("pcrec");
    const auto run = run_held_pcrun("--headless --virtual-time --quiet --record-frames " + d.file("frames") +
                                    " --video-size 160x120 --record-video " + d.file("v.mkv") + " " +
                                    record_program("modes"));
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<FrameFile> frames = frame_files(d.file("frames"));
    ASSERT_GT(frames.size(), 60u);
    struct Phase {
        int width, height;
        unsigned long long period_us;
        int frames = 0;
    };
    Phase phases[] = {{720, 400, pc::frame_ns_400 / 1000}, {320, 200, pc::frame_ns_400 / 1000},
                      {640, 480, pc::frame_ns_480 / 1000}, {720, 400, pc::frame_ns_400 / 1000}};
    size_t phase = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].path);
        const Picture p = picture(frames[i].path);
        if (p.width != phases[phase].width || p.height != phases[phase].height) {
            ASSERT_LT(phase + 1, std::size(phases));
            ++phase;
            ASSERT_EQ(p.width, phases[phase].width);
            ASSERT_EQ(p.height, phases[phase].height);
        }
        if (i > 0) {
            // The first two frames of a mode step from the old mode's frames
            // to the new one's: at least half a frame, at most one and a half.
            const unsigned long long gap = frames[i].time_us - frames[i - 1].time_us, period = phases[phase].period_us;
            if (phases[phase].frames >= 2 || phase == 0) {
                EXPECT_GE(gap, period);
                EXPECT_LE(gap, period + 1);
            } else {
                EXPECT_GE(gap, pc::frame_ns_400 / 2000);
                EXPECT_LE(gap, period * 3 / 2 + 1);
            }
        }
        ++phases[phase].frames;
    }
    ASSERT_EQ(phase, 3u);
    for (const Phase& p : phases) {
        // 0.3 s of frames, give or take the one the mode set falls in.
        const int expected = int(300'000 / p.period_us);
        EXPECT_GE(p.frames, expected - 1) << p.width << "x" << p.height;
        EXPECT_LE(p.frames, expected + 2) << p.width << "x" << p.height;
    }
    if (!have_ffmpeg()) GTEST_SKIP() << "no ffprobe";
    const std::vector<std::string> pts = probe(d.file("v.mkv"), "v", "packet=pts_time");
    ASSERT_EQ(pts.size(), frames.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        const double ms = std::stod(pts[i]) * 1000, expected = double(frames[i].time_us) / 1000;
        EXPECT_NEAR(ms, expected, 1.0) << "frame " << i;  // Matroska counts milliseconds
    }
}

// The video as a player finds it: its codecs and size, its sound the same
// samples as --record-audio's WAV from the same run, and both streams
// as long as the run within one frame.
TEST(PcrunRecord, TheVideoHoldsTheRunsFramesAndSound) {
    if (!have_ffmpeg()) GTEST_SKIP() << "no ffprobe";
    struct Case {
        const char* name;
        const char* video_codec;
        const char* audio_codec;
    };
    for (const Case& c : {Case{"v.mkv", "ffv1", "flac"}, Case{"v.mp4", "h264", "aac"}}) {
        SCOPED_TRACE(c.name);
        TempDir d("pcrec");
        const std::string video = d.file(c.name);
        const auto run = run_held_pcrun("--headless --virtual-time --quiet --video-size 320x240 --record-video " +
                                        video + " --record-audio " + d.file("a.wav") + " " + record_program("modes"));
        ASSERT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(probe(video, "v", "stream=codec_name,width,height"),
                  (std::vector<std::string>{c.video_codec, "320", "240"}));
        EXPECT_EQ(probe(video, "a", "stream=codec_name,sample_rate,channels"),
                  (std::vector<std::string>{c.audio_codec, "44100", "1"}));
        const std::vector<uint8_t> wav = read_bytes(d.file("a.wav"));
        ASSERT_GT(wav.size(), 44u);
        const double run_s = double(wav.size() - 44) / 2 / 44100, frame_s = double(pc::frame_ns_400) / 1e9;
        // The video lasts to the end of its last frame.
        double last_s = 0;
        for (const std::string& t : probe(video, "v", "packet=pts_time")) last_s = std::max(last_s, std::stod(t));
        EXPECT_NEAR(last_s + frame_s, run_s, frame_s);
        // The sound decoded: FLAC gives back the very samples; AAC as long.
        ASSERT_EQ(run_command("ffmpeg -v error -i " + video + " -map 0:a -f s16le -ac 1 " + d.file("a.raw")).code, 0);
        const std::vector<uint8_t> decoded = read_bytes(d.file("a.raw"));
        if (std::string(c.audio_codec) == "flac") {
            EXPECT_TRUE(decoded == std::vector<uint8_t>(wav.begin() + 44, wav.end()));
        }
        EXPECT_NEAR(double(decoded.size()) / 2 / 44100, run_s, frame_s);
    }
}

// Every frame of a video as libavcodec decodes it, bgr0 rows without gaps;
// empty when the file cannot be read or a frame is not bgr0.
std::vector<std::vector<uint8_t>> decoded_frames(const std::string& path, int& width, int& height) {
    std::vector<std::vector<uint8_t>> frames;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return frames;
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = stream >= 0 ? avcodec_find_decoder(format->streams[stream]->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = decoder && avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar) >= 0 &&
              avcodec_open2(decoder, codec, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto take = [&] {
        while (ok && avcodec_receive_frame(decoder, frame) >= 0) {
            width = frame->width;
            height = frame->height;
            ok = frame->format == AV_PIX_FMT_BGR0;
            std::vector<uint8_t> pixels(size_t(width) * height * 4);
            for (int y = 0; ok && y < height; ++y)
                std::memcpy(&pixels[size_t(y) * width * 4], frame->data[0] + size_t(y) * frame->linesize[0],
                            size_t(width) * 4);
            frames.push_back(std::move(pixels));
        }
    };
    while (ok && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) ok = avcodec_send_packet(decoder, packet) >= 0;
        av_packet_unref(packet);
        take();
    }
    if (ok) avcodec_send_packet(decoder, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    if (!ok) frames.clear();
    return frames;
}

// The FFV1 video is lossless: libavcodec decodes each of its frames to the
// very pixels of that frame's picture scaled, whether the whole screen
// changed (a change of mode), a small part (a square drawn here and
// there) or nothing, in the default size and in a smaller one.
TEST(PcrunRecord, EveryVideoFrameDecodesToItsPictureScaled) {
    struct Case {
        const char* program;
        const char* size;  // --video-size, or empty for the default
        int width, height;
    };
    for (const Case& c : {Case{"spots 30", "", 1440, 1080}, Case{"modes", "320x240", 320, 240},
                          Case{"spots 12", "1920x1080", 1920, 1080}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.size);
        TempDir d("pcrec");
        const std::string size = *c.size ? std::string(" --video-size ") + c.size : "";
        const auto run = run_held_pcrun("--headless --virtual-time --quiet --record-frames " + d.file("frames") + size +
                                        " --record-video " + d.file("v.mkv") + " " + record_program(c.program));
        ASSERT_EQ(run.code, 0) << run.output;
        const std::vector<FrameFile> files = frame_files(d.file("frames"));
        int width = 0, height = 0;
        const std::vector<std::vector<uint8_t>> decoded = decoded_frames(d.file("v.mkv"), width, height);
        ASSERT_EQ(decoded.size(), files.size());
        ASSERT_EQ(width, c.width);
        ASSERT_EQ(height, c.height);
        pc::host::SharpScaler scaler;
        std::vector<uint8_t> expected(size_t(width) * height * 4);
        for (size_t i = 0; i < files.size(); ++i) {
            const Picture p = picture(files[i].path);
            scaler.scale(p.rgb.data(), p.width, p.height, expected.data(), width, height, width * 4);
            ASSERT_TRUE(decoded[i] == expected) << "frame " << i;
        }
    }
}

TEST(PcrunRecord, TheSameRunMakesTheSameFile) {
    for (const char* name : {"v.mkv", "v.mp4"}) {
        SCOPED_TRACE(name);
        TempDir d("pcrec");
        std::string files[2];
        for (int i = 0; i < 2; ++i) {
            files[i] = d.file(std::to_string(i) + name);
            const auto run = run_held_pcrun("--headless --virtual-time --video-size 160x120 --record-video " + files[i] +
                                            " " + record_program("frames 40"));
            ASSERT_EQ(run.code, 0) << run.output;
        }
        const std::string a = read_file(files[0]);
        EXPECT_GT(a.size(), 1000u);
        EXPECT_TRUE(a == read_file(files[1]));
    }
}

// A folder for the frames that cannot be: refused before the run, one line.
TEST(PcrunRecord, FramesGoOnlyIntoAFolderThatCanBeWritten) {
    TempDir d("pcrec");
    d.write("file", "x");
    for (const std::string& dir : {d.file("nowhere/frames"), d.file("file")}) {
        SCOPED_TRACE(dir);
        const auto run = run_held_pcrun("--headless --virtual-time --record-frames " + dir + " " + record_program("frames 2"));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.output.rfind("pcrun: cannot write " + dir + ": ", 0), 0u) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
}

}  // namespace
