// Magazines from strangers, run end to end: the real calshell and player
// under pcrun, in a magazine folder that tries to reach out of itself or to
// make the player spin. Each ends as a reader would expect, and nothing
// from outside the folder is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "magazine_dir.h"

using namespace shell_test;
namespace fs = std::filesystem;

namespace {

const char secret[] = "SECRET OF THE HOST";

// An FLI file with one empty frame and its ring frame, whose header gives
// `frames` as its frame count.
std::string fli_with_frame_count(unsigned frames) {
    std::string b(128, '\0');
    b[4] = '\x11';
    b[5] = '\xAF';
    b[6] = char(frames & 0xFF);
    b[7] = char(frames >> 8);
    b[16] = 1;  // speed
    const char empty_frame[16] = {16, 0, 0, 0, '\xFA', '\xF1'};
    for (int i = 0; i < 2; ++i) b.append(empty_frame, sizeof empty_frame);
    return b;
}

struct HostileCase {
    const char* what;
    Entry entry;
    std::function<void(const MagazineDir&, const pc::testing::TempDir& outside)> plant;
    int exit_code;
    const char* on_screen;  // at the end of the run (an error stop), or on the menu
    const char* in_output;  // or nullptr
};

TEST(HostileMagazine, EndsAsAReaderExpectsAndShowsNothingFromOutside) {
    const HostileCase cases[] = {
        {"a text entry linked to a host file", {"Link", "LINK.TXT", 1, 0},
         [](const MagazineDir& dir, const pc::testing::TempDir& outside) {
             fs::create_symlink(outside.file("SECRET.TXT"), dir.path() + "/LINK.TXT");
         },
         1, "Files missing!", nullptr},
        {"a text entry in a linked folder", {"Folder", "OUT\\SECRET.TXT", 1, 0},
         [](const MagazineDir& dir, const pc::testing::TempDir& outside) {
             fs::create_symlink(outside.path(), dir.path() + "/OUT");
         },
         1, "Files missing!", nullptr},
        {"the host program on drive Z:", {"Host", "Z:\\pcrun", 1, 3}, nullptr, 1, "Files missing!", nullptr},
        {"a file on drive Z: beside the machine's programs", {"Z file", "Z:\\GLOMBA.CFG", 1, 0}, nullptr, 1,
         "Files missing!", nullptr},
        {"an animation with frame count 0", {"Zero", "ZERO.FLI", 1, 4},
         [](const MagazineDir& dir, const pc::testing::TempDir&) { dir.write("ZERO.FLI", fli_with_frame_count(0)); },
         0, "Zero", "File ZERO.FLI appears to be damaged"},
        {"an animation with frame count 65535", {"Many", "MANY.FLI", 1, 4},
         [](const MagazineDir& dir, const pc::testing::TempDir&) {
             dir.write("MANY.FLI", fli_with_frame_count(65535));
         },
         0, "Many", "File MANY.FLI appears to be damaged"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        pc::testing::TempDir outside("hostile-outside");
        outside.write("SECRET.TXT", std::string(secret) + "\r\n");
        MagazineDir dir;
        if (c.plant) c.plant(dir, outside);
        dir.write_magazine(some_authors(), {c.entry});
        for (const char* program : {"calshell", "GLOMBA.DAT"})
            fs::copy_file(std::string(MAGAZINE_DIR) + "/" + program, dir.path() + "/" + program,
                          fs::copy_options::overwrite_existing);
        // No font, no sound, a key for the start-up picture; the menu opens
        // the entry (a player that refuses its file takes one key, x); then
        // the quit bar and the farewell.
        dir.write("keys.txt", "nn{Space}x{text menu.bin}{Esc}{Esc}{Space}");
        const pc::testing::PcrunResult run = pc::testing::run_pcrun(
            "--headless --virtual-time --clock 12:00:00 --timeout 120 --keys keys.txt --dump-text end.bin calshell",
            dir.path());
        EXPECT_EQ(run.code, c.exit_code) << run.output;
        const bool stopped = c.exit_code != 0;
        const std::string screen =
            pc::testing::dump_characters(pc::testing::read_bytes(dir.path() + (stopped ? "/end.bin" : "/menu.bin")));
        EXPECT_NE(screen.find(c.on_screen), std::string::npos) << screen;
        if (c.in_output) {
            EXPECT_NE(run.output.find(c.in_output), std::string::npos) << run.output;
        }
        EXPECT_EQ(screen.find(secret), std::string::npos);
        EXPECT_EQ(run.output.find(secret), std::string::npos);
    }
}

}  // namespace
