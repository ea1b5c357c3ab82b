// The music from the magazine's own module and driver files: the machine's
// sound kit in process, and a whole run under pcrun recorded to a WAV.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/pc.h"
#include "machine/soundkit.h"
#include "machine/test_support.h"
#include "machine/testing.h"
#include "magazine_dir.h"
#include "shell/music.h"
#include "shell/shell_state.h"

using namespace shell_test;
namespace fs = std::filesystem;

namespace {

std::string trimmed_row(pc::testing::Machine& m, int row) {
    std::string t = m.row_text(row);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The machine's own kit with the magazine's driver files and module: the
// Sound Blaster 16 plays, the others fail as their cards are not there.
TEST(MusicEndToEnd, TheMachinesKitWithTheMagazinesDrivers) {
    MagazineDir dir;
    dir.write_magazine(some_authors(), {{"One", "A.TXT", 1, 0}});
    for (const char* name : {"GLOMBA.001", "GLOMBA.044", "GLOMBA.045", "GLOMBA.046", "GLOMBA.047", "GLOMBA.048",
                             "GLOMBA.049"})
        dir.write(name, pc::testing::read_file(std::string(MAGAZINE_DIR) + "/" + name));
    struct Case {
        std::string keys;
        const char* message;  // nullptr: it plays
    };
    const std::vector<Case> cases = {
        {"1xxx", "Sound device does not respond"}, {"2xxx", nullptr},
        {"4xx4", "DMA channel not supported"},      {"5xx4", nullptr},
        {"52xx", nullptr},                          {"54xx", "Sound device does not respond"},
        {"6xxx", "MVSOUND.SYS not loaded"},
    };
    for (const Case& c : cases) {
        pc::testing::Machine m(dir.options(c.keys));
        bool playing = false;
        const int code = m.run([&] {
            pc::con_clrscr();
            shell::sound_setup();
            playing = pc::snd_music_playing();
            return 0;
        });
        if (c.message) {
            EXPECT_EQ(code, 1) << c.keys;
            EXPECT_EQ(trimmed_row(m, 24), c.message) << c.keys;
        } else {
            EXPECT_EQ(code, 0) << c.keys;
            EXPECT_TRUE(playing) << c.keys;
            EXPECT_EQ(shell::shell_state.channel_count, 4) << c.keys;
        }
    }
}


// Loudness (RMS of 16-bit samples) of a WAV's stretch from `from` to `to` seconds.
double loudness(const std::string& wav, double from, double to) {
    const size_t first = 44 + size_t(from * 44100) * 2, last = 44 + size_t(to * 44100) * 2;
    double sum = 0;
    size_t n = 0;
    for (size_t i = first; i + 1 < wav.size() && i < last; i += 2, ++n) {
        const double v = int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8);
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0;
}

TEST(MusicEndToEnd, TheMusicPlaysThroughTheIntroProgramsAndStopsAtTheFarewell) {
    MagazineDir dir;
    for (const auto& e : fs::directory_iterator(MAGAZINE_DIR))
        if (e.is_regular_file())
            fs::copy_file(e.path(), dir.path() + "/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
    // Plain font, sound on a Sound Blaster 16 with its settings detected;
    // Esc ends the intro, keys end the picture and the start-up picture;
    // ten seconds in the menu, the quit bar and the farewell.
    dir.write("keys.txt", "ny5xxx{wait 3000}{Esc}{wait 3000}{Space}{wait 3000}{Space}{wait 10000}{Esc}{Esc}"
                          "{wait 2000}{Space}");
    std::string wavs[2];
    for (std::string& wav : wavs) {
        const auto run = pc::testing::run_pcrun(
            "--headless --virtual-time --clock 12:00:00 --timeout 600 --keys keys.txt --record-audio m.wav calshell",
            dir.path());
        ASSERT_EQ(run.code, 0) << run.output;
        wav = pc::testing::read_file(dir.path() + "/m.wav");
    }
    EXPECT_EQ(wavs[0], wavs[1]);  // machine time alone decides every sample
    const std::string& wav = wavs[0];
    const double seconds = double(wav.size() - 44) / 88200;
    ASSERT_GT(seconds, 20);
    for (double t = 0.5; t < 19; t += 2) EXPECT_GT(loudness(wav, t, t + 1.5), 500) << t;
    EXPECT_EQ(loudness(wav, seconds - 1.5, seconds), 0);  // stopped before the closing picture
}

// pcrun's --sound-card puts another card in the machine: with a Gravis
// Ultrasound the Sound Blaster 16 driver finds no card, the GUS driver does.
TEST(MusicEndToEnd, TheSoundCardOptionChoosesTheMachinesCard) {
    MagazineDir dir;
    for (const auto& e : fs::directory_iterator(MAGAZINE_DIR))
        if (e.is_regular_file())
            fs::copy_file(e.path(), dir.path() + "/" + e.path().filename().string(),
                          fs::copy_options::overwrite_existing);
    dir.write("keys.txt", "ny5xxx");
    auto run = pc::testing::run_pcrun(
        "--headless --virtual-time --timeout 60 --sound-card gus --keys keys.txt --dump-text d.bin calshell", dir.path());
    EXPECT_EQ(run.code, 1) << run.output;
    const std::string dump = pc::testing::read_file(dir.path() + "/d.bin");
    std::string text;
    for (size_t i = 0; i < dump.size(); i += 2) text += dump[i];
    EXPECT_NE(text.find("Sound device does not respond"), std::string::npos);

    dir.write("keys.txt", "ny1xxx{Esc}");  // the GUS driver plays; the intro's Esc, then the run times out
    run = pc::testing::run_pcrun(
        "--headless --virtual-time --timeout 20 --sound-card gus --keys keys.txt calshell", dir.path());
    EXPECT_EQ(run.code, 124) << run.output;

    EXPECT_EQ(pc::testing::run_pcrun("--headless --sound-card sb64 calshell", dir.path()).code, 2);
}

}  // namespace

