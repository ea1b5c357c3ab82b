// GLOMBA.DAT under pcrun on files that the flimake tool made from PNG
// pictures: what the monitor shows is the picture the maker was given, and
// Esc ends the run with text mode back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/flimake/generators.h"
#include "tools/flimake/png_frames.h"

namespace {

using pc::testing::run_pcrun;

std::vector<uint8_t> png_rgb(const std::string& path, int& w, int& h) {
    std::vector<uint8_t> rgb;
    std::string error;
    // ADD_FAILURE marks the test as failed but lets it go on, as the ASSERT macros cannot be used
    // in a function that returns a value. Callers start w and h at 0 so that they have defined
    // values to check afterwards.
    if (!flimake::read_rgb_png(path, w, h, rgb, error)) ADD_FAILURE() << error;
    return rgb;
}

TEST(EndToEnd, TheScreenShowsThePicturesTheMakerWasGiven) {
    const pc::testing::TempDir folder("fliplay-test");
    const std::string& dir = folder.path();
    std::vector<flimake::Picture> pictures = flimake::pelton_frames();
    // Three pictures make a file of four frames, the fourth being the ring frame.
    pictures.resize(3);
    std::string pngs;
    for (int i = 0; i < 3; ++i) {
        std::string path = dir + "/in" + std::to_string(i) + ".png", error;
        ASSERT_TRUE(flimake::write_indexed_png(path, pictures[i], error)) << error;
        // Each path brings its own leading space, so the list can be joined straight onto the
        // output name, and its order is the order of the frames.
        pngs += " " + path;
    }
    ASSERT_EQ(0, pc::testing::run_command(std::string(BUILD_DIR) + "/tools/flimake/flimake -s 1 -o " + dir + "/DOG.FLI" +
                                          pngs).code);
    std::filesystem::copy_file(std::string(MAGAZINE_DIR) + "/GLOMBA.DAT", dir + "/GLOMBA.DAT");
    // The three x keys stand between the four snapshots, each moving the player on by one frame.
    // The snapshots carry full paths, while keys.txt and end.png are named relative to the folder
    // handed to run_pcrun.
    std::string keys = "{snap " + dir + "/s0.png}x{snap " + dir + "/s1.png}x{snap " + dir + "/s2.png}x{snap " + dir +
                       "/s3.png}{Esc}";
    folder.write("keys.txt", keys);
    EXPECT_EQ(0, run_pcrun("--headless --virtual-time --timeout 60 --keys keys.txt --snapshot end.png GLOMBA.DAT DOG.FLI",
                           dir).code);
    // Frame 1, 2, 3, and the ring frame leading back to 1.
    const int expected[] = {0, 1, 2, 0};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        int w = 0, h = 0;
        std::vector<uint8_t> shown = png_rgb(dir + "/s" + std::to_string(s) + ".png", w, h);
        // The size is asserted before the pixels are compared, so a snapshot in another mode ends
        // the test with a clear message.
        ASSERT_EQ(320, w);
        ASSERT_EQ(200, h);
        EXPECT_TRUE(shown == flimake::rgb_of(pictures[expected[s]]));
    }
    int w = 0, h = 0;
    png_rgb(dir + "/end.png", w, h);
    // 80 columns of 9 pixels give 720, and 25 rows of 16 give 400.
    EXPECT_EQ(720, w);  // 80 x 25 text mode again
    EXPECT_EQ(400, h);
}

TEST(EndToEnd, TheMagazineAnimationsPlay) {
    for (const char* name : {"SNOW.FLI", "PELTON.FLI", "LOGO.FLI"}) {
        SCOPED_TRACE(name);
        const pc::testing::TempDir folder("fliplay-test");
        // The program runs in the magazine's folder, so the key file and the snapshot are given by
        // full path to keep them in the temporary one.
        std::string keys = "{wait 3000}{snap " + folder.file("s.png") + "}{Esc}";
        EXPECT_EQ(0, run_pcrun("--headless --virtual-time --timeout 60 --keys " + folder.write("keys.txt", keys) +
                                   " GLOMBA.DAT " + name,
                               MAGAZINE_DIR)
                         .code);
        int w = 0, h = 0;
        png_rgb(folder.file("s.png"), w, h);
        // A width of 320 shows that the player was still in graphics mode after the wait. The
        // picture itself is not compared.
        EXPECT_EQ(320, w);
    }
}

}  // namespace
