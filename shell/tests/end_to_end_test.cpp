// The real calshell under pcrun, headless in machine time, in a magazine
// directory of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "magazine_dir.h"

using namespace shell_test;
namespace fs = std::filesystem;

namespace {

using pc::testing::PcrunResult;
using pc::testing::read_bytes;

std::string dump_row(const std::vector<uint8_t>& dump, int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) s += char(dump.at(((row - 1) * 80 + c - 1) * 2));
    return s;
}

// Copies the built shell and font program and the given magazine files.
void copy_from_magazine(const MagazineDir& dir, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        fs::copy_file(std::string(MAGAZINE_DIR) + "/" + n, dir.path() + "/" + n, fs::copy_options::overwrite_existing);
}

PcrunResult pcrun(const MagazineDir& dir, const std::string& keys, const std::string& extra) {
    dir.write("keys.txt", keys);
    return pc::testing::run_pcrun(
        "--headless --virtual-time --clock 12:00:00 --timeout 600 --keys keys.txt " + extra + " calshell", dir.path());
}

TEST(EndToEnd, QuizSoundTextHelpAndFarewellGiveTheScreenBack) {
    MagazineDir dir;
    // The whole magazine, since the catalogue names all of its files; the
    // start-up picture and the player are stand-ins. The intro and the
    // self-displaying picture stay out: their keyboard handling would take
    // the keys meant for the shell.
    pc::testing::copy_files(MAGAZINE_DIR, dir.path(), {"glomba.041", "glomba.042"});
    dir.write("GLOMBA.DAT", std::string("player"));
    dir.write("glomba.043", picture_file(43));
    std::vector<uint8_t> before(4000);
    for (int i = 0; i < 4000; ++i) before[i] = uint8_t(i % 2 ? 0x17 + i % 3 : 'a' + i % 23);
    dir.write("before.bin", before);
    // k00L font (the verdict stays on screen while the sound question is
    // asked), no sound, key for the start-up picture, page
    // through entry 1, help, another entry, quit bar and farewell.
    std::string keys = "y{text sound.bin}n{Space}{PgDn}{Down}{Down}{Up}{PgUp}{End}{Home}{text page.bin}{F1}{text help.bin}{Space}"
                       "{Right}{Enter}{Esc}{text quit.bin}{Esc}{text farewell.bin}{Space}";
    const PcrunResult run = pcrun(dir, keys, "--text-screen before.bin --dump-text after.bin");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(read_bytes(dir.path() + "/after.bin"), before);

    auto sound = read_bytes(dir.path() + "/sound.bin");
    ASSERT_EQ(sound.size(), 4000u);
    EXPECT_EQ(dump_row(sound, 2, 1, 26), "You deserve the k00L font!");
    bool asked = false;
    for (int row = 3; row <= 25; ++row) asked |= dump_row(sound, row, 1, 31) == "Do you have a SoundCard (Y/N)? ";
    EXPECT_TRUE(asked) << "the sound question below the verdict";

    auto page = read_bytes(dir.path() + "/page.bin");
    ASSERT_EQ(page.size(), 4000u);
    EXPECT_NE(dump_row(page, 2, 3, 76).find("Welcome to the gL0MbA! Christmas issue!"), std::string::npos);
    auto help = read_bytes(dir.path() + "/help.bin");
    ASSERT_EQ(help.size(), 4000u);
    EXPECT_EQ(dump_row(help, 12, 12, 3), "ESC");
    auto quit = read_bytes(dir.path() + "/quit.bin");
    ASSERT_EQ(quit.size(), 4000u);
    EXPECT_EQ(uint8_t(dump_row(quit, 1, 3, 1)[0]), 0xED);
    auto farewell = read_bytes(dir.path() + "/farewell.bin");
    EXPECT_EQ(farewell.size(), 8000u);  // the 50-row screen
}


TEST(EndToEnd, ABildEntryAProgramAndABatchFileEachComeBackToTheMenu) {
    if (!fs::exists(std::string(MAGAZINE_DIR) + "/COMMAND.COM")) GTEST_SKIP() << "no COMMAND.COM built";
    MagazineDir dir;
    const auto picture = picture_file(9);
    dir.write("DOG.PIC", picture);
    dir.write("A.TXT", dos_text({"^014Hello"}));
    dir.write("HI.BAT", dos_text({"@ECHO OFF", "ECHO Hi from a batch file"}));
    dir.write("glomba.043", picture_file(43));
    dir.write_magazine(some_authors(), {{"Text", "A.TXT", 1, 0},
                                        {"Dog", "DOG.PIC", 2, 2},
                                        {"Font", "GLOMBA.003", 3, 3},
                                        {"Batch", "HI.BAT", 1, 3}});
    copy_from_magazine(dir, {"calshell", "GLOMBA.003"});  // the real font program over the stand-in
    std::string keys = "nn{Space}{Right}{Enter}{snap picture.png}{Space}{text after_picture.bin}"
                       "{Right}{Enter}{text after_program.bin}{Right}{Enter}{text after_batch.bin}"
                       "{Esc}{Esc}{Space}";
    const PcrunResult run = pcrun(dir, keys, "");
    ASSERT_EQ(run.code, 0) << run.output;

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::testing::read_png_rgb(dir.path() + "/picture.png", width, height, rgb));
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    for (int i = 0; i < 64000; ++i) {
        const uint8_t* entry = &picture[10 + picture[778 + i] * 3];
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(rgb[i * 3 + k], uint8_t(entry[k] << 2 | entry[k] >> 4)) << "pixel " << i;
    }
    const char* titles[] = {"Dog", "Font", "Batch"};
    const char* dumps[] = {"after_picture.bin", "after_program.bin", "after_batch.bin"};
    for (int i = 0; i < 3; ++i) {
        auto menu = read_bytes(dir.path() + "/" + dumps[i]);
        ASSERT_EQ(menu.size(), 4000u) << dumps[i];
        EXPECT_EQ(dump_row(menu, 21, 22, 5), std::string(titles[i]) + std::string(5 - std::strlen(titles[i]), ' '));
        EXPECT_NE(dump_row(menu, 1, 1, 80).find("Error!"), 0u);
    }
    // The batch file ran through the command processor.
    EXPECT_NE(run.output.find("Hi from a batch file"), std::string::npos);
}

}  // namespace
