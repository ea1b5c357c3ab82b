// glomba.042 under pcrun as the shell starts it ("/fad"), headless in
// machine time: five seconds in, the picture is on the screen exactly, in
// its palette's top six bits; the key ends it with its character code and
// the program leaves text mode behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/selfpicgen/indexed_png.h"

namespace {


uint8_t dac_shown(uint8_t component) {
    const uint8_t dac = component >> 2;
    return uint8_t(dac << 2 | dac >> 4);
}

TEST(SelfpicUnderPcrun, ShowsThePictureFadedInAndEndsWithTheKeyInTextMode) {
    static selfpicgen::IndexedPicture art;
    std::string error;
    ASSERT_TRUE(selfpicgen::read_indexed_png(std::string(SOURCE_DIR) + "/assets/selfpic/selfpic.png", art, error)) << error;

    const pc::testing::TempDir dir("selfpic_e2e");
    const std::string keys = "{wait 5000}{snap " + dir.file("pic.png") + "}x";
    const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 60 --keys " + dir.write("keys", keys) +
                                            " --snapshot " + dir.file("end.png") + " " + MAGAZINE_DIR +
                                            "/glomba.042 /fad");
    EXPECT_EQ(run.code, 'x') << run.output;

    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("pic.png"), w, h, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* want = art.palette[art.pixels[y][x]];
            const uint8_t* got = &rgb[size_t(y * 640 + x) * 3];
            for (int c = 0; c < 3; ++c) wrong += got[c] != dac_shown(want[c]);
        }
    EXPECT_EQ(wrong, 0);

    ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("end.png"), w, h, rgb));
    EXPECT_EQ(w, 720) << "80 x 25 text mode at the end";
    EXPECT_EQ(h, 400);
}

}  // namespace
