// The sound kit: drivers against the machine's card, modules
// read from DOS files and checked, the music's start and stop as audio
// events, and the host's rendering of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/music_render.h"
#include "machine/pc.h"
#include "machine/soundkit.h"
#include "machine/test_support.h"
#include "machine/testing.h"

namespace pc {
namespace {

// The card type byte comes directly after the identification, so a file holding the identification
// alone has no type to read and counts as a bad driver (code 10 in the table below).
std::string driver(uint8_t card) {
    return std::string(sound_driver_id) + char(card) + "card\0";
}

// High byte first, as a MOD file keeps its 16-bit fields. Sample lengths and loops are counted in
// words, so 32 stands for 64 bytes.
void put_big16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}

// A 4-channel ProTracker module: one looping square-wave sample, one pattern
// whose first row plays it on channel 1.
std::string tiny_mod() {
    // 1084 bytes is everything before the patterns: 20 of title, 31 sample headers of 30 bytes (up
    // to 950), the order count, one more byte, 128 orders, and the tag at 1080.
    std::string m(1084, '\0');
    m.replace(0, 4, "tiny");
    put_big16(m, 20 + 22, 32);  // sample 1: 64 bytes
    m[20 + 25] = 64;            // volume
    // The loop start at 20 + 26 stays zero, so the loop runs from the first byte to the last.
    put_big16(m, 20 + 28, 32);  // loops over all of it
    // The order table from 952 on stays zero, so the single order plays pattern 0.
    m[950] = 1;                 // one order
    m.replace(1080, 4, "M.K.");
    // 64 rows of 4 channels with 4 bytes a cell. Cells left at zero carry no note.
    std::string pattern(64 * 4 * 4, '\0');
    pattern[0] = char(0x01);    // period 1ACh (C-2)
    pattern[1] = char(0xAC);
    pattern[2] = char(0x10);    // sample 1, no effect
    m += pattern;
    // Four cycles of 16 bytes, so the loop joins without a break. No byte is zero, which lets the
    // synth test tell music from silence by counting non-zero samples.
    for (int i = 0; i < 64; ++i) m += char(i % 16 < 8 ? 100 : -100);
    return m;
}

// Each test gets its own directory, and the machine is pointed at it, so a file written with
// dir.write is what the program opens under the same bare name.
class SoundKit : public ::testing::Test {
protected:
    testing::TempDir dir{"soundkit"};
    testing::Options options() {
        testing::Options o;
        o.directory = dir.path();
        return o;
    }
};

// A card of the machine: type, port, IRQ, 8-bit DMA (16-bit DMA 5 on an
// SB16), resident driver loaded.
SoundCard card(uint8_t type, uint16_t base, uint8_t irq, uint8_t dma, uint8_t resident = 1) {
    return SoundCard{type, irq, dma, uint8_t(type == card_sb16 ? 5 : 0), base, resident};
}

// Each case puts a driver file and a card in a fresh machine, loads the driver with given or
// detect settings, and checks the code. The settings are passed by reference: on success they must
// hold what the kit settled on, so FFFFh, FFh, FFh on the SB16 must come back as 220h, 5, 1.
TEST_F(SoundKit, DriverResultsFollowTheCardInTheMachine) {
    constexpr uint16_t port_detect = 0xFFFF;
    constexpr uint8_t detect = 0xFF;
    const SoundCard sb16 = card(card_sb16, 0x220, 5, 1);
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        SoundCard card;
        uint16_t base;
        uint8_t irq, dma;
        uint16_t code;
        uint16_t found_base = 0;  // with code 0: the settings the kit leaves
        uint8_t found_irq = 0, found_dma = 0;
    };
    const std::vector<Case> cases = {
        {"missing file", "", sb16, port_detect, detect, detect, 11},
        {"wrong identification", "not a sound driver at all......", sb16, port_detect, detect, detect, 10},
        {"identification only", std::string(sound_driver_id), sb16, port_detect, detect, detect, 10},
        {"unknown card", driver(9), sb16, port_detect, detect, detect, 10},
        {"SB16 detected", driver(card_sb16), sb16, port_detect, detect, detect, 0, 0x220, 5, 1},
        {"SB16 as given", driver(card_sb16), sb16, 0x220, 5, 1, 0, 0x220, 5, 1},
        {"SB16 on its 16-bit DMA", driver(card_sb16), sb16, 0x220, 5, 5, 0, 0x220, 5, 5},
        {"SB 2.0 driver on an SB16", driver(card_sb20), sb16, port_detect, detect, detect, 0, 0x220, 5, 1},
        {"SB Pro elsewhere, detected", driver(card_sbpro), card(card_sbpro, 0x240, 7, 3), port_detect, detect,
         detect, 0, 0x240, 7, 3},
        {"Gravis detected", driver(card_gus), card(card_gus, 0x260, 11, 5), port_detect, detect, detect, 0, 0x260,
         11, 5},
        // 12: the Pro Audio Spectrum's resident driver.
        {"PAS without MVSOUND.SYS", driver(card_pas), card(card_pas, 0x388, 7, 3, 0), port_detect, detect, detect,
         12},
        {"PAS driver, no PAS", driver(card_pas), sb16, port_detect, detect, detect, 12},
        {"PAS takes MVSOUND.SYS's settings", driver(card_pas), card(card_pas, 0x388, 7, 3), 0x220, 5, 5, 0, 0x388,
         7, 3},
        // 4 before everything but 12: DMA 5 for an 8-bit card's driver.
        {"SB Pro driver on DMA 5", driver(card_sbpro), sb16, 0x220, 5, 5, 4},
        {"SB 1.0 driver on DMA 5, no card", driver(card_sb10), card(card_none, 0, 0, 0), port_detect, detect, 5,
         4},
        // 1: no card the driver drives at any of the menu's ports.
        {"GUS driver, SB16 card", driver(card_gus), sb16, port_detect, detect, detect, 1},
        {"SB16 driver, SB Pro card", driver(card_sb16), card(card_sbpro, 0x220, 5, 1), port_detect, detect, detect,
         1},
        {"SB16 at 280h", driver(card_sb16), card(card_sb16, 0x280, 5, 1), port_detect, detect, detect, 1},
        {"no card", driver(card_sb16), card(card_none, 0, 0, 0), port_detect, detect, detect, 1},
        // 6: given settings that are not the card's.
        {"wrong port", driver(card_sb16), sb16, 0x240, 5, 1, 6},
        {"given port, no such card", driver(card_gus), sb16, 0x220, 5, 1, 6},
        {"wrong IRQ", driver(card_sbpro), sb16, 0x220, 7, 1, 6},
        {"wrong DMA", driver(card_sb16), sb16, 0x220, 5, 3, 6},
        {"wrong IRQ before IRQ 10 detection", driver(card_sb16), card(card_sb16, 0x220, 10, 1), 0x220, 5, detect,
         6},
        // 2 and 3: detected settings that the menus do not offer.
        {"IRQ 10 detected", driver(card_sb16), card(card_sb16, 0x220, 10, 1), port_detect, detect, 1, 2},
        {"DMA 0 detected", driver(card_sb16), card(card_sb16, 0x220, 5, 0), 0x220, 5, detect, 3},
        {"IRQ 10 given, DMA 0 detected", driver(card_sb16), card(card_sb16, 0x220, 10, 0), 0x220, 10, detect, 3},
    };
    for (const Case& c : cases) {
        // The directory outlives the case, so a case without a file has to remove the one an
        // earlier case wrote.
        if (!c.bytes.empty()) dir.write("DRV", c.bytes);
        else std::remove(dir.file("DRV").c_str());
        testing::Machine m(options());
        m.state().sound_card = c.card;
        uint16_t base = c.base;
        uint8_t irq = c.irq, dma = c.dma;
        // 99 is no case's expected code, so a run that never gets as far as the load can't pass.
        uint16_t code = 99;
        m.run([&] {
            code = snd_load_driver("DRV", 0, 45, 4096, base, irq, dma);
            return 0;
        });
        EXPECT_EQ(code, c.code) << c.what;
        // After a failed load the settings are left unchecked.
        if (c.code == 0) {
            EXPECT_EQ(base, c.found_base) << c.what;
            EXPECT_EQ(irq, c.found_irq) << c.what;
            EXPECT_EQ(dma, c.found_dma) << c.what;
        }
    }
}

// The starting values are ones a good load must overwrite: 99 remains if the file could not be
// opened, ems must become 0, and AAh is neither a channel number nor the FFh of an unused channel.
struct Loaded {
    uint16_t code = 99;
    uint16_t ems = 1;
    std::vector<uint8_t> header = std::vector<uint8_t>(module_header_size, 0xAA);
};

Loaded load(testing::Machine& m, const char* name) {
    Loaded r;
    m.run([&] {
        uint16_t h;
        if (dos_open(name, open_read, h) != 0) return 1;
        r.code = snd_load_module(h, 0, r.ems, r.header.data());
        dos_close(h);
        return 0;
    });
    return r;
}

TEST_F(SoundKit, ModulesAreCheckedAndTheirChannelTableFilled) {
    dir.write("GOOD.MOD", tiny_mod());
    // Cut 500 bytes into the 1024-byte pattern, so the header is whole but the pattern and the
    // sample are not.
    dir.write("SHORT.MOD", tiny_mod().substr(0, 1084 + 500));
    // Long enough to reach the tag's place at 1080, so it is refused for its contents (3) and not
    // for its length (1).
    dir.write("TEXT.TXT", std::string(3000, 'x'));
    std::string s3m(200, '\0');
    s3m.replace(0, 5, "songs");
    s3m.replace(44, 4, "SCRM");
    s3m[32] = 2;  // two orders
    // Channel settings start at 64, one byte each, with FFh for unused. Only channels 0, 1 and 5
    // are in use here.
    for (int i = 0; i < 32; ++i) s3m[64 + i] = char(i == 0 ? 0 : i == 1 ? 8 : i == 5 ? 3 : 0xFF);
    dir.write("SONG.S3M", s3m);
    // A valid module at the front, but longer than music_capacity by the module's whole size.
    dir.write("HUGE.MOD", tiny_mod() + std::string(music_capacity, '\0'));

    testing::Machine m(options());
    Loaded good = load(m, "GOOD.MOD");
    EXPECT_EQ(good.code, 0);
    EXPECT_EQ(good.ems, 0);
    EXPECT_EQ(std::string(good.header.begin(), good.header.begin() + 5), std::string("tiny\0", 5));
    // The channel table starts at 82 in the header: a used channel holds its own number, the
    // others FFh.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(good.header[82 + i], i < 4 ? i : 0xFF) << i;
    EXPECT_EQ(m.state().music.size, tiny_mod().size());

    Loaded s = load(m, "SONG.S3M");
    EXPECT_EQ(s.code, 0);
    // The table takes the channel's position and not its setting: channel 1 is set to 8 but gives
    // 1, channel 5 is set to 3 but gives 5.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(s.header[82 + i], i == 0 || i == 1 || i == 5 ? i : 0xFF) << i;

    EXPECT_EQ(load(m, "SHORT.MOD").code, 1);
    EXPECT_EQ(load(m, "TEXT.TXT").code, 3);
    EXPECT_EQ(load(m, "HUGE.MOD").code, 4);
}

TEST_F(SoundKit, PlayAndStopBecomeAudioEventsAndASecondReleaseIsHarmless) {
    dir.write("DRV", driver(card_sb16));
    dir.write("GOOD.MOD", tiny_mod());
    testing::Machine m(options());
    m.state().record_audio = 1;
    // Both start as the opposite of what is expected, so the program must really have set them.
    bool playing_after_play = false, playing_after_release = true;
    m.run([&] {
        uint16_t base = 0xFFFF;
        uint8_t irq = 0xFF, dma = 0xFF;
        snd_load_driver("DRV", 0, 45, 4096, base, irq, dma);
        uint16_t h, ems = 0;
        uint8_t header[module_header_size];
        dos_open("GOOD.MOD", open_read, h);
        snd_load_module(h, 0, ems, header);
        dos_close(h);
        snd_open_mixer(4, 0);
        snd_play_module();
        playing_after_play = snd_music_playing();
        con_delay(250);
        snd_release_driver();
        // The second release must not queue another stop; the count of two events below would show
        // it.
        snd_release_driver();
        playing_after_release = snd_music_playing();
        return 0;
    });
    EXPECT_TRUE(playing_after_play);
    EXPECT_FALSE(playing_after_release);
    std::vector<AudioEvent> events;
    AudioEvent e;
    while (m.state().audio_events.pop(e)) events.push_back(e);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, audio_music_start);
    EXPECT_EQ(events[1].kind, audio_music_stop);
    // The delay between play and release sets the lower bound of 250 ms.
    EXPECT_GE(events[1].time_ns - events[0].time_ns, 250'000'000u);
    EXPECT_EQ(m.state().music.playing.load(), 0u);
}

TEST_F(SoundKit, NoMusicWithoutChannels) {
    dir.write("DRV", driver(card_sb16));
    dir.write("GOOD.MOD", tiny_mod());
    testing::Machine m(options());
    m.state().record_audio = 1;
    bool playing = true;
    m.run([&] {
        uint16_t base = 0x220;
        uint8_t irq = 5, dma = 1;
        // Checked here so that the silence below comes from the zero channels and not from a
        // driver that failed to load.
        EXPECT_EQ(snd_load_driver("DRV", 0, 45, 4096, base, irq, dma), 0);
        uint16_t h, ems = 0;
        uint8_t header[module_header_size];
        dos_open("GOOD.MOD", open_read, h);
        snd_load_module(h, 0, ems, header);
        snd_open_mixer(0, 0);
        snd_play_module();
        playing = snd_music_playing();
        return 0;
    });
    EXPECT_FALSE(playing);
    EXPECT_TRUE(m.state().audio_events.empty());
}

TEST(MusicSynth, PlaysFromTheStartEventToTheStopEventTheSameEveryTime) {
    const std::string mod = tiny_mod();
    // Every call builds its own state and synth, so two renders share nothing but the module's
    // bytes.
    auto render = [&] {
        auto state = std::make_unique<SharedState>();
        state->music.size = uint32_t(mod.size());
        std::copy(mod.begin(), mod.end(), state->music.data);
        MusicSynth music;
        std::vector<int16_t> out;
        // The speaker's samples come in stretches, as pcrun renders them.
        auto stretch = [&](uint64_t until_ns) {
            // 441 / 10,000,000 is 44,100 samples a second in ns. The length is the total due by
            // until_ns less what is already out, so rounding doesn't add up: at 350 ms, 15,435 -
            // 4,410 = 11,025 samples.
            std::vector<int16_t> part(size_t(until_ns * 441 / 10'000'000) - out.size(), 0);
            music.mix_until(until_ns, part);
            out.insert(out.end(), part.begin(), part.end());
            return part;
        };
        stretch(100'000'000);
        std::vector<int16_t> none;
        // The output is mixed up to an event's time before the event is handed over, so the start
        // falls at sample 4,410 and the stop at 26,460.
        music.event({100'000'000, 0, audio_music_start}, *state, none);
        stretch(350'000'000);
        stretch(600'000'000);
        music.event({600'000'000, 0, audio_music_stop}, *state, none);
        stretch(1'000'000'000);
        return out;
    };
    const std::vector<int16_t> a = render();
    auto loud = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from; i < to; ++i) n += a[i] != 0;
        return n;
    };
    EXPECT_EQ(loud(0, 4410), 0);
    // The music spans 22,050 samples; asking for 10,000 leaves room for zeros in the mix.
    EXPECT_GT(loud(4410, 26460), 10000);
    // Ten samples of grace after the stop, then complete silence to the end.
    EXPECT_EQ(loud(26460 + 10, 44100), 0);
    EXPECT_EQ(render(), a);
}

}  // namespace
}  // namespace pc
