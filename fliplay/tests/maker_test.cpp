// The FLI maker's files played back by the player's own reader and
// decoder: every frame must come out as the picture it was made from, and
// each frame must hold the chunks the maker ought to have chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fliplay/player.h"
#include "fliplay/player_state.h"
#include "fliplay/tests/fli_bytes.h"
#include "machine/test_support.h"
#include "machine/testing.h"
#include "tools/flimake/fli_writer.h"
#include "tools/flimake/generators.h"
#include "tools/flimake/png_frames.h"

namespace {

using namespace fli_test;
using flimake::Picture;

// Pictures that call for each kind of chunk in turn.
std::vector<Picture> varied_pictures() {
    std::vector<Picture> out;
    std::vector<Picture> pelton = flimake::pelton_frames();
    out.push_back(pelton[0]);                // drawn scene: byte runs
    out.push_back(pelton[1]);                // the next step: line changes
    out.push_back(pelton[1]);                // no change at all
    Picture recoloured = pelton[1];          // colours only
    for (int i = 10; i < 20; ++i) recoloured.palette[3 * i] = uint8_t(63 - recoloured.palette[3 * i]);
    recoloured.palette[3 * 200 + 2] ^= 1;
    out.push_back(recoloured);
    Picture black = recoloured;
    std::memset(black.pixels, 0, sizeof black.pixels);
    out.push_back(black);                    // black
    Picture noise = black;
    std::mt19937 rng(1);
    for (uint8_t& p : noise.pixels) p = uint8_t(rng());
    out.push_back(noise);                    // nothing packs: copied whole
    Picture dot = noise;
    dot.pixels[64000 - 1] ^= 0xFF;           // one pixel, the very last
    out.push_back(dot);
    Picture full_palette = dot;              // every colour changed
    for (int i = 0; i < 768; ++i) full_palette.palette[i] = uint8_t((full_palette.palette[i] + 1) % 64);
    out.push_back(full_palette);
    std::vector<Picture> snow = flimake::snow_frames();
    out.push_back(snow[0]);
    out.push_back(snow[1]);
    std::vector<Picture> logo = flimake::logo_frames();
    out.push_back(logo[0]);
    out.push_back(logo[9]);
    return out;
}

struct FrameChunks {
    std::vector<uint16_t> types;
};

// The chunk types of each frame of an FLI file, read plainly.
std::vector<FrameChunks> chunk_types(const Bytes& file) {
    std::vector<FrameChunks> frames;
    size_t at = 128;
    while (at + 16 <= file.size()) {
        uint32_t size = fli::get32(&file[at]);
        FrameChunks f;
        size_t c = at + 16;
        for (int n = fli::get16(&file[at + 6]); n > 0; --n) {
            f.types.push_back(fli::get16(&file[c + 4]));
            c += fli::get16(&file[c]);
        }
        frames.push_back(f);
        at += size;
    }
    return frames;
}

TEST(Maker, PlaysBackExactlyAndChoosesTheSmallestChunks) {
    const std::vector<Picture> pictures = varied_pictures();
    const Bytes file = flimake::make_fli(pictures, 3);
    EXPECT_EQ(fli::get32(&file[0]), file.size());
    EXPECT_EQ(0xAF11, fli::get16(&file[4]));
    EXPECT_EQ(pictures.size(), fli::get16(&file[6]));
    EXPECT_EQ(3, fli::get16(&file[16]));

    std::vector<FrameChunks> frames = chunk_types(file);
    ASSERT_EQ(pictures.size() + 1, frames.size());
    using T = std::vector<uint16_t>;
    EXPECT_EQ(T({11, 15}), frames[0].types);
    EXPECT_EQ(T({12}), frames[1].types);
    EXPECT_EQ(T({}), frames[2].types);
    EXPECT_EQ(T({11}), frames[3].types);
    EXPECT_EQ(T({13}), frames[4].types);
    EXPECT_EQ(T({16}), frames[5].types);
    EXPECT_EQ(T({12}), frames[6].types);
    EXPECT_EQ(T({11}), frames[7].types);

    const pc::testing::TempDir folder("fliplay-test");
    const std::string& dir = folder.path();
    write_bytes(dir + "/M.FLI", file);
    pc::testing::Options options;
    options.directory = dir;
    pc::testing::Machine m(options);
    int mismatched_frame = -1;
    std::string what;
    m.run([&] {
        fli::reset_player_state();
        if (!fli::enter_graphics()) return 1;
        uint16_t name_segment = 0;
        if (!fli::allocate_paragraphs(1, name_segment)) return 1;
        std::strcpy(reinterpret_cast<char*>(pc::far_pointer(name_segment, 0)), "M.FLI");
        uint16_t handle = fli::open_file({name_segment, 0});
        fli::seek_file(handle, fli::seek_from_start, fli::file_header_size);
        for (size_t i = 0; i <= pictures.size() && mismatched_frame < 0; ++i) {
            fli::read_frame("M.FLI", handle, fli::vga_screen, fli::frame_buffer(), true);
            const Picture& expected = pictures[i % pictures.size()];  // the ring frame leads back to the first
            if (std::memcmp(pc::video_memory(), expected.pixels, 64000) != 0) what = "pixels";
            if (std::memcmp(m.state().dac.rgb, expected.palette, 768) != 0) what = "colours";
            if (!what.empty()) mismatched_frame = int(i);
        }
        fli::close_file(handle);
        fli::leave_graphics();
        return 0;
    });
    EXPECT_EQ(-1, mismatched_frame) << what;
}

TEST(Maker, GeneratedAnimationsLoopAndFitThePlayer) {
    for (const flimake::Generator& g : flimake::generators) {
        SCOPED_TRACE(g.name);
        std::vector<Picture> pictures = g.make();
        ASSERT_GE(pictures.size(), 2u);
        Bytes file = flimake::make_fli(pictures, g.speed);
        // Each frame fits the player's buffer; the maker itself refuses larger ones.
        size_t at = 128, largest = 0;
        while (at < file.size()) {
            largest = std::max<size_t>(largest, fli::get32(&file[at]));
            at += fli::get32(&file[at]);
        }
        EXPECT_EQ(file.size(), at);
        EXPECT_LE(largest, 65057u);
        // The last picture leads on to the first with small changes.
        std::vector<FrameChunks> frames = chunk_types(file);
        EXPECT_EQ(std::vector<uint16_t>({12}), frames.back().types);
    }
}

TEST(Maker, IndexedPngRoundTripKeepsIndicesAndDacColours) {
    const pc::testing::TempDir folder("fliplay-test");
    const std::string& dir = folder.path();
    Picture p = flimake::snow_frames()[0];
    std::string error;
    ASSERT_TRUE(flimake::write_indexed_png(dir + "/f.png", p, error)) << error;
    Picture back;
    ASSERT_TRUE(flimake::read_indexed_png(dir + "/f.png", back, error)) << error;
    EXPECT_EQ(0, std::memcmp(p.pixels, back.pixels, 64000));
    EXPECT_EQ(0, std::memcmp(p.palette, back.palette, 768));
    EXPECT_FALSE(flimake::read_indexed_png(dir + "/missing.png", back, error));
    EXPECT_NE(std::string::npos, error.find("missing.png"));
}

}  // namespace
