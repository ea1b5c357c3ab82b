// An intro made by mkintro from files of its own (new_intro/: four bands of
// colour, "NEW" in white on grey across the middle, an end screen of its own)
// plays in the shell's start-up, where the shell starts glomba.041.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/test_support.h"


namespace {

TEST(MkintroStartup, ANewIntroPlaysInTheShellsStartUp) {
    const pc::testing::TempDir dir("mkintro_startup");
    // The magazine with the new intro as glomba.041; the self-displaying
    // picture stays out, since its keyboard handling would take the shell's keys.
    pc::testing::copy_files(MAGAZINE_DIR, dir.path(), {"glomba.041", "glomba.042"});
    const auto made = pc::testing::run_command(std::string(MKINTRO) + " --quiet --program " + SCRINTRO + " " +
                                               NEW_INTRO + " " + dir.file("glomba.041") + " 2>&1");
    ASSERT_EQ(made.code, 0) << made.output;
    // The k00L font, no sound card; the intro for four seconds, Esc; then the
    // start-up picture, the menu, the quit bar and the farewell.
    dir.write("keys.txt", "y{wait 500}n{wait 4000}{snap intro.png}{Esc}{wait 800}{text end.bin}{Space}{Esc}{Esc}{Space}");
    const auto run = pc::testing::run_pcrun(
        "--headless --virtual-time --clock 12:00:00 --timeout 120 --keys keys.txt calshell", dir.path());
    ASSERT_EQ(run.code, 0) << run.output;

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("intro.png"), width, height, rgb));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    auto at = [&](int x, int y) { return &rgb[size_t(y * width + x) * 3]; };
    // The bands of the new picture: red, green, blue, yellow from the top.
    const uint8_t bands[4][3] = {{202, 40, 40}, {40, 202, 40}, {40, 40, 202}, {202, 202, 40}};
    for (int y : {10, 60, 140, 190})
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(at(160, y)[k], bands[y / 50][k], 4) << "row " << y;
    // The strip on rows 100 to 107: the new glyphs' white and grey.
    int white = 0, grey = 0;
    for (int y = 100; y < 108; ++y)
        for (int x = 0; x < 320; ++x) {
            const uint8_t* p = at(x, y);
            white += p[0] == 255 && p[1] == 255 && p[2] == 255;
            grey += p[0] == 48 && p[1] == 48 && p[2] == 48;
        }
    EXPECT_GT(white, 100) << "the letters of NEW";
    EXPECT_GT(grey, 500) << "the sheet's grey around them";

    // The new end screen on the text screen after Esc.
    const std::string text = pc::testing::dump_characters(pc::testing::read_bytes(dir.file("end.bin")));
    EXPECT_NE(text.find("A NEW INTRO FROM THE TEST FOLDER"), std::string::npos);
}

}  // namespace
