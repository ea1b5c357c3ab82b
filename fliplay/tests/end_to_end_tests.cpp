// GLOMBA.DAT under pcrun on files that the flimake tool made from PNG
// pictures: what the monitor shows is the picture the maker was given, and
// Esc ends the run with text mode back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fliplay/tests/fli_bytes.h"
#include "tools/flimake/generators.h"
#include "tools/flimake/png_frames.h"

namespace {

// std::system returns a wait status and not the exit code, so the code has to be unpacked. A
// command ended by a signal gives -1, which no exit code can equal, and so fails a comparison with
// 0.
int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> png_rgb(const std::string& path, int& w, int& h) {
    std::vector<uint8_t> rgb;
    std::string error;
    // The failure is recorded without leaving the test, and the caller gets back whatever was
    // read.
    if (!flimake::read_rgb_png(path, w, h, rgb, error)) ADD_FAILURE() << error;
    return rgb;
}

TEST(EndToEnd, TheScreenShowsThePicturesTheMakerWasGiven) {
    const std::string dir = fli_test::make_temp_dir();
    std::vector<flimake::Picture> pictures = flimake::pelton_frames();
    pictures.resize(3);
    std::string pngs;
    for (int i = 0; i < 3; ++i) {
        std::string path = dir + "/in" + std::to_string(i) + ".png", error;
        ASSERT_TRUE(flimake::write_indexed_png(path, pictures[i], error)) << error;
        pngs += " " + path;
    }
    // The maker must succeed before anything else makes sense, so a nonzero exit code ends the
    // test here.
    ASSERT_EQ(0, run(std::string(BUILD_DIR) + "/tools/flimake/flimake -s 1 -o " + dir + "/DOG.FLI" + pngs));
    run("cp " + std::string(MAGAZINE_DIR) + "/GLOMBA.DAT " + dir + "/");
    // Four snapshots with three x keys between them: the first is taken before any key moves the
    // player on, and the last after the third x, when the ring frame is showing.
    std::string keys = "{snap " + dir + "/s0.png}x{snap " + dir + "/s1.png}x{snap " + dir + "/s2.png}x{snap " + dir +
                       "/s3.png}{Esc}";
    // The stream is a temporary that closes at the end of write_bytes, so the key file is complete
    // before pcrun starts.
    fli_test::write_bytes(dir + "/keys.txt", fli_test::Bytes(keys.begin(), keys.end()));
    // Joining with && makes a failed cd give a nonzero code instead of running pcrun elsewhere.
    // The bare names keys.txt, end.png and out.txt then all lie in the temporary folder.
    EXPECT_EQ(0, run("cd " + dir + " && " + BUILD_DIR + "/pcrun --headless --virtual-time --timeout 60 --keys keys.txt" +
                     " --snapshot end.png GLOMBA.DAT DOG.FLI > out.txt"));
    // Frame 1, 2, 3, and the ring frame leading back to 1.
    const int expected[] = {0, 1, 2, 0};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        int w = 0, h = 0;
        std::vector<uint8_t> shown = png_rgb(dir + "/s" + std::to_string(s) + ".png", w, h);
        ASSERT_EQ(320, w);
        ASSERT_EQ(200, h);
        // The fourth snapshot is compared with picture 0 again, which tests the changes that lead
        // from the last picture back to the first.
        EXPECT_TRUE(shown == flimake::rgb_of(pictures[expected[s]]));
    }
    int w = 0, h = 0;
    png_rgb(dir + "/end.png", w, h);
    EXPECT_EQ(720, w);  // 80 x 25 text mode again
    EXPECT_EQ(400, h);
}

TEST(EndToEnd, TheMagazineAnimationsPlay) {
    for (const char* name : {"SNOW.FLI", "PELTON.FLI", "LOGO.FLI"}) {
        SCOPED_TRACE(name);
        const std::string dir = fli_test::make_temp_dir();
        std::string keys = "{wait 3000}{snap " + dir + "/s.png}{Esc}";
        fli_test::write_bytes(dir + "/keys.txt", fli_test::Bytes(keys.begin(), keys.end()));
        // Here the working folder is the magazine's, where the animations lie, so the keys, the
        // snapshot and the redirected output need full paths into the temporary folder.
        EXPECT_EQ(0, run("cd " + std::string(MAGAZINE_DIR) + " && " + BUILD_DIR +
                         "/pcrun --headless --virtual-time --timeout 60 --keys " + dir + "/keys.txt GLOMBA.DAT " + name +
                         " > " + dir + "/out.txt"));
        int w = 0, h = 0;
        png_rgb(dir + "/s.png", w, h);
        // Text mode would give 720, so 320 tells that the animation's screen was up when the
        // snapshot was taken.
        EXPECT_EQ(320, w);
    }
}

}  // namespace
