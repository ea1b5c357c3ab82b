// glomba.041 under pcrun, headless in machine time, stepped frame by frame
// by the key script: the picture with the strip over its top, and the end
// screen left behind after Esc.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "intro/tests/build_intro.h"
#include "machine/test_support.h"
#include "tools/png2pic/picture_file.h"

namespace {

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[size_t(y * width + x) * 3]; }
};

bool read_png(const std::string& path, Png& png) { return pc::testing::read_png_rgb(path, png.width, png.height, png.rgb); }


bool shows_colour(const uint8_t* rgb, int index) {
    const uint8_t* p = &intro_test::build_intro().data.palette[index * 3];
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(rgb[k]) - int(picture_file::dac_to_8bit(p[k]))) > 4) return false;
    return true;
}

TEST(IntroUnderPcrun, ThePictureWithTheStripAndAfterEscTheEndScreen) {
    const pc::testing::TempDir dir("intro_e2e");
    // Two seconds in only blanks have come; within six seconds the name has
    // come in from the right, and 36 s in it is still on the strip; then Esc.
    const std::string keys = "{wait 2000}{snap " + dir.file("early.png") + "}{wait 3500}{snap " +
                             dir.file("soon.png") + "}{wait 30500}{snap " + dir.file("name.png") + "}{Esc}";
    const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 120 --keys " +
                                            dir.write("keys", keys) + " --dump-text " + dir.file("end.bin") + " " +
                                            MAGAZINE_DIR + "/glomba.041");
    ASSERT_EQ(run.code, 0) << run.output;
    const uint8_t* end_screen = intro_test::build_intro().data.end_screen;
    EXPECT_EQ(pc::testing::read_bytes(dir.file("end.bin")),
              std::vector<uint8_t>(end_screen, end_screen + 4000));

    for (const char* name : {"early.png", "soon.png", "name.png"}) {
        SCOPED_TRACE(name);
        Png png;
        ASSERT_TRUE(read_png(dir.file(name), png));
        ASSERT_EQ(png.width, 320);
        ASSERT_EQ(png.height, 200);
        int wrong = 0;
        for (int y = 10; y < 200; ++y)
            for (int x = 0; x < 320; ++x) wrong += !shows_colour(png.at(x, y), intro_test::build_intro().data.picture[y * 320 + x]);
        EXPECT_EQ(wrong, 0) << "picture below the strip";
    }
    Png early, soon, named;
    ASSERT_TRUE(read_png(dir.file("early.png"), early));
    ASSERT_TRUE(read_png(dir.file("soon.png"), soon));
    ASSERT_TRUE(read_png(dir.file("name.png"), named));
    auto face = [](const Png& png) {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 320; ++x) n += shows_colour(png.at(x, y), 44);
        return n;
    };
    // Early on only blanks have come in: the strip's background from the right.
    EXPECT_TRUE(shows_colour(early.at(319, 5), 158));
    EXPECT_EQ(face(early), 0);
    EXPECT_GT(face(soon), 100) << "the name's letters in the strip within six seconds";
    EXPECT_GT(face(named), 100) << "the name's letters in the strip";
}

}  // namespace
