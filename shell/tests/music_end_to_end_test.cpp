// The music from the magazine's own module and driver files: the machine's
// sound kit in process, and a whole run under pcrun recorded to a WAV.
#include <gtest/gtest.h>

#include <cmath>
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

namespace {

std::string trimmed_row(pc::testing::Machine& m, int row) {
    std::string t = m.row_text(row);
    return t.substr(0, t.find_last_not_of(' ') + 1);
}

// The machine's own kit with the magazine's driver files and module: the
// Sound Blaster drivers play on the machine's Sound Blaster 16, the others
// fail as their cards are not there.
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
        {"1xxx", "Base I/O address autodetection failure"}, {"2xxx", nullptr},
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
    pc::testing::copy_files(MAGAZINE_DIR, dir.path());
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

// pcrun's --sound-card puts another card in the machine, and each of the
// set-up's driver messages comes from the card that causes it.
TEST(MusicEndToEnd, EachDriverMessageOnTheCardThatCausesIt) {
    MagazineDir dir;
    pc::testing::copy_files(MAGAZINE_DIR, dir.path());
    struct Case {
        const char* card;     // pcrun's options for the machine's card
        const char* answers;  // card, port, IRQ and DMA menus
        const char* message;
    };
    const Case cases[] = {
        {"--sound-card sb16", "6xxx", "MVSOUND.SYS not loaded"},
        {"--sound-card pas --mvsound no", "6xxx", "MVSOUND.SYS not loaded"},
        {"--sound-card sbpro", "4234", "DMA channel not supported"},
        {"--sound-card gus", "5xxx", "Base I/O address autodetection failure"},
        {"--sound-card sb16:280,5,1", "5xxx", "Base I/O address autodetection failure"},
        {"--sound-card gus", "52xx", "Sound device does not respond"},
        {"--sound-card sb16", "524x", "Sound device does not respond"},
        {"--sound-card sb16:220,10,1", "52xx", "IRQ level autodetection failure"},
        {"--sound-card sb16:220,5,0", "523x", "DMA channel autodetection failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + c.answers);
        dir.write("keys.txt", std::string("ny") + c.answers);
        const auto run = pc::testing::run_pcrun(
            std::string("--headless --virtual-time --timeout 60 ") + c.card + " --keys keys.txt --dump-text d.bin calshell",
            dir.path());
        EXPECT_EQ(run.code, 1) << run.output;
        const std::string text = pc::testing::dump_characters(pc::testing::read_bytes(dir.path() + "/d.bin"));
        EXPECT_NE(text.find(c.message), std::string::npos);
    }
}

// Cards that the kit finds play: the intro's Esc, then the run times out
// with the music on.
TEST(MusicEndToEnd, TheSoundCardOptionChoosesTheMachinesCard) {
    MagazineDir dir;
    pc::testing::copy_files(MAGAZINE_DIR, dir.path());
    for (const char* c : {"--sound-card gus ny1xxx", "--sound-card pas ny6123", "--sound-card sbpro:240,7,3 ny4xxx"}) {
        SCOPED_TRACE(c);
        const std::string options(c);
        const size_t blank = options.rfind(' ');
        dir.write("keys.txt", options.substr(blank + 1) + "{Esc}");
        const auto run = pc::testing::run_pcrun(
            "--headless --virtual-time --timeout 8 " + options.substr(0, blank) +
                " --keys keys.txt --record-audio m.wav calshell",
            dir.path());
        EXPECT_EQ(run.code, 124) << run.output;
        EXPECT_GT(loudness(pc::testing::read_file(dir.path() + "/m.wav"), 2, 6), 500);
    }
    EXPECT_EQ(pc::testing::run_pcrun("--headless --sound-card sb64 calshell", dir.path()).code, 2);
}

}  // namespace
