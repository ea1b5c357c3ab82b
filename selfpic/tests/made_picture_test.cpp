// Pictures of one's own: PNGs made into program images by mkselfpic, with
// 1, 4 and 8 planes, stored and coded, shown by selfpic pixel for pixel as
// the picture's colours through the DAC; and a made file run by hand.
#include <string>
#include <vector>

#include "machine/render.h"
#include "machine/test_support.h"
#include "selfpic/tests/made_pictures.h"
#include "selfpic/tests/selfpic_fixture.h"

namespace {

using selfpic_test::SelfpicTest;
using pc::testing::run_command;
using pc::testing::TempDir;

using selfpic_test::mkselfpic;
using selfpic_test::Rgb;
using selfpic_test::through_dac;

// A PNG named `name` in `dir`; returns its path.
std::string write_png(const TempDir& dir, const char* name, int w, int h, const std::vector<Rgb>& colours,
                      int (*pick)(int x, int y)) {
    // The helper returns a value, so it checks with EXPECT: the ASSERT macros return without one
    // and fit only void functions. The path comes back even after a failed write.
    const std::string path = dir.file(name);
    EXPECT_TRUE(selfpic_test::write_picture_png(path, w, h, colours, pick));
    return path;
}

// One picture size and colour count with the plane count and video mode that must come out of it.
// The planes are the fewest that can number the colours: five need three, since two planes give
// only 4 values and three give 8.
struct MadeCase {
    const char* what;
    int width, height;
    int colours;   // distinct colours in the PNG
    int planes;    // what mkselfpic takes
    int mode;      // what selfpic /VGA sets
};

// Each picture goes through the tool twice, once per coding, and both rounds must give the same
// pixels. The header bytes are checked first, then the finished screen, so a failure tells whether
// the file or its display is wrong.
TEST_F(SelfpicTest, MadePicturesShowTheirColoursExactly) {
    TempDir dir("mkselfpic");
    const MadeCase cases[] = {
        {"two colours", 75, 21, 2, 1, 0x12},
        {"sixteen colours", 41, 30, 16, 4, 0x12},
        {"five colours take three planes", 33, 9, 5, 3, 0x12},
        {"two hundred colours", 50, 40, 200, 8, 0x13},
    };
    for (const MadeCase& c : cases)
        for (const char* coding : {"--stored", "--rle"}) {
            SCOPED_TRACE(std::string(c.what) + " " + coding);
            // The pattern below is a plain function pointer and can capture nothing, so the pixel
            // check further down repeats its formula. Both must change together. Pixel (2, 3)
            // gives 14 + 9 + 6 % 5 = 24, which is colour 4 when there are five.
            const std::vector<Rgb> colours = selfpic_test::distinct_colours(c.colours);
            const std::string png = write_png(dir, "in.png", c.width, c.height, colours,
                                              [](int x, int y) { return x * 7 + y * 3 + (x * y) % 5; });
            const auto made = run_command(mkselfpic(std::string("--image-only ") + coding + " " + png + " " +
                                                    dir.file("image.bin")));
            ASSERT_EQ(made.code, 0) << made.output;
            const std::vector<uint8_t> image = pc::testing::read_bytes(dir.file("image.bin"));
            // Stops the test before the header bytes are read from an image that is too short to
            // hold header, palette and pixels.
            ASSERT_GT(image.size(), 0x540u);
            EXPECT_EQ(image[0x11], c.planes);
            // The third character tells the codings apart: 'r' in "--rle" expects compression 2,
            // 's' in "--stored" expects 1.
            EXPECT_EQ(image[0x13], coding[2] == 'r' ? 2 : 1);
            // The carried data is a bare pointer and a size, so the fixture keeps its own copy of
            // the bytes. The call replaces the standard picture that SetUp put in place.
            use_image(image);
            // The typed x ends the display and comes back as the exit code. /DIS keeps the
            // graphics on at the end, without which the mode and the screen could not be read
            // after the run.
            pc::testing::Machine m(selfpic_test::with_keys("x"));
            ASSERT_EQ(m.run(selfpic::selfpic_main, "/VGA /DIS"), 'x');
            EXPECT_EQ(m.state().bda[pc::bda::video_mode], c.mode);
            const auto screen = m.screen();
            // Wrong pixels are counted and reported once, as one expectation per pixel could bury
            // the log under thousands of failures.
            int wrong = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    // This must stay a reference into the vector: the two-colour branch compares
                    // its address with that of the first colour to find the other one. With a
                    // copy, the other colour would come out as colours[0] for every pixel.
                    const Rgb& want = colours[size_t(x * 7 + y * 3 + (x * y) % 5) % colours.size()];
                    const uint8_t* got = &screen.rgb[(size_t(y) * screen.width + x) * 3];
                    if (c.planes == 1) {
                        // Two colours in mode 12h light the default white where the
                        // lighter colour is.
                        const Rgb& other = colours[&want == &colours[0] ? 1 : 0];
                        // Weighted brightness decides which colour is lit. Here colour 0 is (0,
                        // 255, 0) with 15045 and colour 1 is (37, 244, 5) with 15561, so colour 1
                        // shows white and colour 0 black. Red alone is compared, as it already
                        // tells 255 from 0.
                        const bool lit = want.r * 30 + want.g * 59 + want.b * 11 > other.r * 30 + other.g * 59 + other.b * 11;
                        wrong += got[0] != (lit ? 255 : 0);
                    } else {
                        // The DAC keeps six bits of a component, so 37 goes in as 9. Comparing
                        // with the PNG's own values would count the lost low bits as errors.
                        wrong += got[0] != through_dac(want.r) || got[1] != through_dac(want.g) || got[2] != through_dac(want.b);
                    }
                }
            EXPECT_EQ(wrong, 0);
        }
}

// More colours than a picture can hold are quantised: to 256 up to
// 320 x 200, to 16 above, or to what --planes allows.
TEST_F(SelfpicTest, PicturesOfManyColoursAreQuantised) {
    TempDir dir("mkselfpic");
    std::vector<Rgb> ramp;
    // All 1000 colours differ: where red repeats after 256 steps, green has moved on by 64. Entry
    // 300, for example, is (44, 75, 211).
    for (int i = 0; i < 1000; ++i) ramp.push_back({uint8_t(i % 256), uint8_t(i / 4 % 256), uint8_t(255 - i % 256)});
    struct Case {
        int width, height;
        const char* options;
        int planes;
    };
    // The first two cases leave the choice to the tool and lie on either side of 320 x 200; the
    // third asks for two planes. At 100 x 50 the pattern's index runs up to 2120 and wraps at
    // 1000.
    for (const Case& c : {Case{100, 50, "", 8}, Case{400, 300, "", 4}, Case{100, 50, "--planes 2 --dither", 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.options);
        const std::string png =
            write_png(dir, "many.png", c.width, c.height, ramp, [](int x, int y) { return x * 13 + y * 17; });
        const auto made =
            run_command(mkselfpic(std::string("--image-only ") + c.options + " " + png + " " + dir.file("q.bin")));
        ASSERT_EQ(made.code, 0) << made.output;
        const std::vector<uint8_t> image = pc::testing::read_bytes(dir.file("q.bin"));
        ASSERT_GT(image.size(), 0x540u);
        EXPECT_EQ(image[0x11], c.planes);
    }
}

// Bad input: a message, status 1, and no output file.
TEST(Mkselfpic, RefusesBadInputAndWritesNothing) {
    TempDir dir("mkselfpic");
    dir.write("not.png", "this is no PNG");
    const std::string out = dir.file("out.exe");
    // The arguments cover a file of the wrong kind, a missing one, a plane count of 5, two codings
    // at once, an unknown option and a call without an output name.
    for (const std::string& arguments :
         {dir.file("not.png") + " " + out, dir.file("missing.png") + " " + out, "--planes 5 " + dir.file("not.png") + " " + out,
          "--rle --stored " + dir.file("not.png") + " " + out, std::string("--no-such-option a b"), dir.file("not.png")}) {
        SCOPED_TRACE(arguments);
        const auto run = run_command(mkselfpic(arguments));
        EXPECT_EQ(run.code, 1);
        // Searching backwards from position 0 can match only at the start, so this demands that
        // the output begins with the tool's name.
        EXPECT_EQ(run.output.rfind("mkselfpic: ", 0), 0u) << run.output;
        EXPECT_TRUE(pc::testing::read_file(out).empty());
        EXPECT_TRUE(pc::testing::read_file(out + ".part").empty());
    }
}

// A made file runs by hand under any name and tells where it shows whole.
TEST(Mkselfpic, AMadeFileRunsByHandUnderAnyName) {
    TempDir dir("mkselfpic");
    pc::Frame f;
    f.width = 320;
    f.height = 200;
    f.rgb.assign(size_t(320) * 200 * 3, 0);
    // The index counts bytes, so i / 3 is the pixel and its remainder by 320 the column. Byte 480
    // is pixel 160, the first of the darker right half. Two shades of red in all, hence the one
    // plane expected below.
    for (size_t i = 0; i < f.rgb.size(); i += 3) f.rgb[i] = uint8_t(i / 3 % 320 < 160 ? 200 : 40);
    ASSERT_TRUE(pc::write_png(dir.file("half.png"), f));
    const auto made = run_command(mkselfpic("--program " + std::string(BUILD_DIR) + "/selfpic/selfpic " +
                                            dir.file("half.png") + " " + dir.file("MYPIC.EXE")));
    ASSERT_EQ(made.code, 0) << made.output;
    EXPECT_NE(made.output.find("1 plane"), std::string::npos) << made.output;
    EXPECT_NE(made.output.find("shows whole on CGA, EGA, VGA, Hercules"), std::string::npos) << made.output;
    // The program is named without a path, so the run takes place in the temporary directory. Exit
    // code k shows that the program ran until the key came.
    const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 20 --keys " +
                                            dir.write("keys", "{wait 1000}k") + " MYPIC.EXE /VGA", dir.path());
    EXPECT_EQ(run.code, 'k') << run.output;
}

}  // namespace
