// The FFV1 slice pieces a recording writes itself: slice headers that a
// decoder reads back whatever pixels follow, footers as libavcodec writes
// them, and the slice grid of libavcodec's configuration records.
#include "host/ffv1_slice.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <string>
#include <vector>

namespace {

using pc::host::ffv1::read_slice_grid;
using pc::host::ffv1::read_slice_start;
using pc::host::ffv1::seal_slice;
using pc::host::ffv1::SliceHeader;
using pc::host::ffv1::write_slice_start;

// The header written, then a run of one byte value standing for the
// pixels: the decoder reads the header back and finds the pixels where
// the header ends.
void expect_reads_back(bool first, const SliceHeader& h) {
    uint8_t start[pc::host::ffv1::slice_start_room];
    const size_t size = write_slice_start(first, h, start);
    ASSERT_GT(size, 0u);
    for (const uint8_t pixels : {0x00, 0xFF, 0x80}) {
        SCOPED_TRACE(pixels);
        std::vector<uint8_t> slice(start, start + size);
        slice.insert(slice.end(), 8, pixels);
        bool keyframe = !first;
        SliceHeader back{};
        size_t pixels_at = 0;
        ASSERT_TRUE(read_slice_start(slice.data(), slice.size(), first, keyframe, back, pixels_at));
        EXPECT_EQ(keyframe, first);
        EXPECT_EQ(back, h);
        EXPECT_EQ(pixels_at, size);
    }
}

TEST(Ffv1Slice, HeadersReadBackWhateverPixelsFollow) {
    // Every place on grids up to 32 x 32, as the first slice and as any other.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (const bool first : {true, false}) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + (first ? " first" : ""));
                expect_reads_back(first, {x, y, 0, 0, {0, 0}, 3, 0, 1});
            }
    // Other fields, large values among them.
    const SliceHeader others[] = {
        {0, 0, 0, 0, {0, 0}, 0, 0, 0},     {3, 5, 1, 2, {1, 1}, 3, 1, 1},       {7, 7, 0, 0, {0, 1}, 1, 4, 3},
        {100, 200, 0, 0, {0, 0}, 3, 0, 1}, {1000, 999, 7, 7, {2, 3}, 2, 16, 9},
    };
    for (const SliceHeader& h : others) {
        SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
        expect_reads_back(true, h);
        expect_reads_back(false, h);
    }
}

TEST(Ffv1Slice, RefusesWhatAHeaderCannotHold) {
    uint8_t start[pc::host::ffv1::slice_start_room];
    EXPECT_EQ(write_slice_start(true, {-1, 0, 0, 0, {0, 0}, 3, 0, 1}, start), 0u);
    EXPECT_EQ(write_slice_start(false, {0, 1 << 20, 0, 0, {0, 0}, 3, 0, 1}, start), 0u);
    // Bytes that end before their header does.
    bool keyframe;
    SliceHeader h{};
    size_t at;
    const uint8_t nothing[1] = {0};
    EXPECT_FALSE(read_slice_start(nothing, 0, true, keyframe, h, at));
}

// libavcodec's FFV1 encoder as the recordings set it up.
AVCodecContext* ffv1_encoder(int width, int height, int slices) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = width;
    c->height = height;
    c->pix_fmt = AV_PIX_FMT_BGR0;
    c->time_base = {1, 1000};
    c->gop_size = 1;
    c->level = 3;
    c->slices = slices;
    c->thread_count = 1;
    c->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(c->priv_data, "slicecrc", "1", 0);
    av_opt_set(c->priv_data, "coder", "rice", 0);
    av_opt_set(c->priv_data, "context", "0", 0);
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

TEST(Ffv1Slice, ReadsTheSliceGridOfLibavcodecsRecords) {
    struct Case {
        int width, height, slices, columns, rows;
    };
    for (const Case& c : {Case{1440, 1080, 4, 2, 2}, Case{1440, 1080, 64, 8, 8}, Case{320, 240, 256, 16, 16}}) {
        SCOPED_TRACE(c.slices);
        AVCodecContext* e = ffv1_encoder(c.width, c.height, c.slices);
        ASSERT_TRUE(e && e->extradata);
        int columns = 0, rows = 0;
        EXPECT_TRUE(read_slice_grid(e->extradata, size_t(e->extradata_size), columns, rows));
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
        // A record whose CRC does not hold is not believed.
        std::vector<uint8_t> broken(e->extradata, e->extradata + e->extradata_size);
        broken[3] ^= 1;
        EXPECT_FALSE(read_slice_grid(broken.data(), broken.size(), columns, rows));
        avcodec_free_context(&e);
    }
}

// A one-slice picture from libavcodec: its start is a key-frame slice
// header at (0, 0), and sealing its body again gives its very footer.
TEST(Ffv1Slice, ReadsAndSealsLibavcodecsSlices) {
    AVCodecContext* e = ffv1_encoder(40, 30, 1);
    ASSERT_TRUE(e);
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_BGR0;
    picture->width = 40;
    picture->height = 30;
    ASSERT_GE(av_frame_get_buffer(picture, 0), 0);
    for (int y = 0; y < 30; ++y)
        for (int i = 0; i < 160; ++i) picture->data[0][y * picture->linesize[0] + i] = uint8_t(i % 4 == 3 ? 0 : i * y);
    AVPacket* packet = av_packet_alloc();
    ASSERT_GE(avcodec_send_frame(e, picture), 0);
    ASSERT_GE(avcodec_receive_packet(e, packet), 0);
    const size_t body = size_t(packet->size) - pc::host::ffv1::footer_size;
    bool keyframe = false;
    SliceHeader h{};
    size_t pixels_at = 0;
    ASSERT_TRUE(read_slice_start(packet->data, body, true, keyframe, h, pixels_at));
    EXPECT_TRUE(keyframe);
    EXPECT_EQ(h.x, 0);
    EXPECT_EQ(h.y, 0);
    EXPECT_EQ(h.width_less_one, 0);
    EXPECT_EQ(h.height_less_one, 0);
    EXPECT_LT(pixels_at, body);
    std::vector<uint8_t> sealed(packet->data, packet->data + body);
    sealed.resize(size_t(packet->size));
    EXPECT_EQ(seal_slice(sealed.data(), body), size_t(packet->size));
    EXPECT_TRUE(std::memcmp(sealed.data(), packet->data, sealed.size()) == 0);
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&e);
}

}  // namespace
