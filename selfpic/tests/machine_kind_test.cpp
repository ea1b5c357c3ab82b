// selfpic against the machine's own display kinds, with no stand-ins: each
// kind is found as its hardware would be found, and each switch that
// concerns a kind shows a picture made by mkselfpic exactly as that
// monitor shows it (a reference drawing of the picture in that mode), the
// super VGA and VESA modes across every line that crosses a bank.
#include <string>
#include <vector>

#include "machine/render.h"
#include "machine/test_support.h"
#include "selfpic/tests/made_pictures.h"
#include "selfpic/tests/selfpic_fixture.h"
#include "tools/selfpicgen/indexed_png.h"

namespace {

using selfpic_test::SelfpicTest;
using namespace selfpic;

// The display and key strings are handed on as pointers, and callers here pass literals or strings
// that outlive the machine.
pc::testing::Options on_display(const char* display, const char* keys = "") {
    pc::testing::Options o;
    o.display = display;
    o.keys = keys;
    return o;
}

TEST_F(SelfpicTest, EachDisplayKindIsFoundAsItsHardwareIs) {
    struct Case {
        const char* display;
        // The 0 given for kinds below VGA is only a filler and is never compared.
        uint16_t adapter, svga;  // svga: only asked of VGA-class kinds
    };
    // A VESA BIOS wins over the chip beneath it, as "tseng+vesa" shows. Chips whose variant is not
    // accepted, such as "et3000", fall back to plain VGA rather than to a neighbouring chip's
    // code.
    const Case cases[] = {
        {"vga", adapter_vga, adapter_vga},           {"ega", adapter_ega, 0},
        {"cga", adapter_cga, 0},                     {"hercules", adapter_hercules, 0},
        {"mda", adapter_none, 0},                    {"paradise", adapter_vga, adapter_paradise},
        {"ati", adapter_vga, adapter_ati},           {"trident", adapter_vga, adapter_trident},
        {"trident8800", adapter_vga, adapter_vga},   {"tseng", adapter_vga, adapter_tseng},
        {"et3000", adapter_vga, adapter_vga},        {"oak", adapter_vga, adapter_oak},
        {"vesa", adapter_vga, adapter_vesa},         {"tseng+vesa", adapter_vga, adapter_vesa},
        {"oak+vesa", adapter_vga, adapter_vesa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        pc::testing::Machine m(on_display(c.display));
        m.run([&] {
            selfpic_test::start_run();
            EXPECT_EQ(detect_adapter(), c.adapter);
            // detect_svga is asked only after detect_adapter has answered VGA, since its chip
            // tests concern VGA-class hardware.
            if (c.adapter == adapter_vga) {
                EXPECT_EQ(detect_svga(), c.svga);
            }
            return 0;
        });
    }
}

// A VESA BIOS without mode 101h leaves the chip tests to decide.
TEST_F(SelfpicTest, AVesaBiosWithoutMode101hLeavesTheChipToBeFound) {
    for (const char* display : {"vesa", "tseng+vesa"}) {
        SCOPED_TRACE(display);
        pc::testing::Options o = on_display(display);
        // The list leaves out 101h, the 640 x 480 mode with 256 colours. Having a VESA BIOS is
        // then not enough, and the result must be what the same display gives without one.
        o.vbe_modes = "100,103";
        pc::testing::Machine m(o);
        m.run([&] {
            selfpic_test::start_run();
            EXPECT_EQ(detect_svga(), display[0] == 't' ? adapter_tseng : adapter_vga);
            return 0;
        });
    }
}

using selfpic_test::mkselfpic;
using selfpic_test::Rgb;
using selfpic_test::through_dac;

// The pictures: two colours (one plane), sixteen (four) or two hundred (eight).
std::vector<Rgb> picture_colours(int planes) {
    // Index 0 is the dark colour and index 1 the light one, which matches the monochrome
    // references, where any index but 0 is lit.
    if (planes == 1) return {{10, 20, 30}, {240, 230, 220}};
    return selfpic_test::distinct_colours(planes == 4 ? 16 : 200);
}

// The value changes every three pixels across and by about 7 from line to line, and the product
// term breaks up the regularity, so that a line drawn at the wrong place or bank shows up as wrong
// pixels. At (10, 5) it is 3 + 35 + 6 = 44.
int pattern(int x, int y) { return x / 3 + y * 7 + (x * y) % 11; }

// The PNG is written from the same pattern and the reference reads it back here, so both have to
// reduce it alike. With 16 colours the value 44 becomes index 12.
int colour_at(int x, int y, int count) { return pattern(x, y) % count; }

// The picture as mkselfpic makes it: the program image alone, or with
// `program` the whole self-displaying file at `out`.
std::vector<uint8_t> made_image(int width, int height, int planes, const std::string& out = "") {
    // The PNG, and the image if no `out` is given, lie in this directory, so the bytes are read
    // back before it goes out of scope. A file at `out` belongs to the caller.
    pc::testing::TempDir dir("kind_pictures");
    EXPECT_TRUE(selfpic_test::write_picture_png(dir.file("in.png"), width, height, picture_colours(planes), pattern));
    const std::string how = out.empty() ? "--image-only " : "--program " + std::string(BUILD_DIR) + "/selfpic/selfpic ";
    const std::string file = out.empty() ? dir.file("image.bin") : out;
    const auto made = pc::testing::run_command(mkselfpic(how + dir.file("in.png") + " " + file));
    // Functions that return a value cannot use ASSERT, so a failed run is reported here and the
    // caller still goes on with whatever bytes were read.
    EXPECT_EQ(made.code, 0) << made.output;
    return pc::testing::read_bytes(file);
}

// Two bits a component: what the EGA palette registers make of a colour.
uint8_t through_ega(uint8_t v) { return v < 0x34 ? 0x00 : v < 0x78 ? 0x55 : v < 0xBC ? 0xAA : 0xFF; }

// How a monitor turns a palette index into a colour. The two lit looks ignore the picture's
// palette; the others reduce each component to six bits or to two.
enum class Look { lit_white, lit_green, dac, ega };

// The reference drawing: picture pixel (x, y) as the monitor shows it.
Rgb reference(Look look, const std::vector<Rgb>& colours, int x, int y) {
    // Picture and screen share their top left corner, so screen coordinates can be used directly
    // even where the picture is cut.
    const int index = colour_at(x, y, int(colours.size()));
    const Rgb& c = colours[size_t(index)];
    switch (look) {
    case Look::lit_white: return index ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    case Look::lit_green: return index ? Rgb{0x55, 0xFF, 0x55} : Rgb{0, 0, 0};
    case Look::dac: return {through_dac(c.r), through_dac(c.g), through_dac(c.b)};
    case Look::ega: return {through_ega(c.r), through_ega(c.g), through_ega(c.b)};
    }
    // Not reached for the four looks, each of which returns above; it gives the function a value
    // on every path the compiler sees.
    return {};
}

struct ShowCase {
    const char* display;
    const char* switches;
    int planes;
    // May be larger than the screen: the rest must be cut off, not scaled, and only the visible
    // part is compared.
    int picture_width, picture_height;
    int screen_width, screen_height;  // the mode's own resolution
    Look look;
    int granularity_kb = 64, pitch = 640;
    // A VBE BIOS may offer no window function to call directly; banks are then changed through INT
    // 10h.
    bool window_function = true;
};

TEST_F(SelfpicTest, EverySwitchShowsThePictureAsThatKindsMonitorDoes) {
    const ShowCase cases[] = {
        {"cga", "/CGA", 1, 640, 200, 640, 200, Look::lit_white},
        {"hercules", "/HER", 1, 720, 348, 720, 348, Look::lit_green},
        {"ega", "/EGA", 1, 640, 350, 640, 350, Look::lit_white},
        {"ega", "/EGA", 4, 640, 400, 640, 350, Look::ega},  // cut at line 350
        {"vga", "/VGA", 4, 640, 480, 640, 480, Look::dac},
        {"vga", "/VGA", 8, 320, 200, 320, 200, Look::dac},
        {"paradise", "/PAR", 8, 640, 480, 640, 480, Look::dac},
        {"ati", "/ATI", 8, 640, 480, 640, 480, Look::dac},
        {"trident", "/TRI", 8, 640, 480, 640, 480, Look::dac},
        {"tseng", "/TNG", 8, 640, 480, 640, 480, Look::dac},
        {"et3000", "/TNG", 8, 640, 480, 640, 480, Look::dac},
        {"oak", "/OAK", 8, 640, 480, 640, 480, Look::dac},
        {"vesa", "/VSA", 8, 640, 480, 640, 480, Look::dac},
        {"vesa", "/VSA", 8, 640, 480, 640, 480, Look::dac, 4, 640},
        {"vesa", "/VSA", 8, 640, 480, 640, 480, Look::dac, 16, 1024, false},
        {"tseng+vesa", "/VSA", 8, 640, 480, 640, 480, Look::dac, 8, 800},
        {"tseng", "/PAR", 4, 640, 480, 640, 480, Look::dac},  // a chip switch with 16 colours: VGA mode 12h
        // No switch: the chip or BIOS that detection finds; a Trident that reports 02h is a plain VGA.
        {"oak", "", 8, 640, 480, 640, 480, Look::dac},
        {"ati+vesa", "", 8, 640, 480, 640, 480, Look::dac, 32, 640},
        {"trident8800", "", 8, 640, 480, 320, 200, Look::dac},
        {"hercules", "", 1, 720, 348, 720, 348, Look::lit_green},
        {"cga", "", 1, 640, 200, 640, 200, Look::lit_white},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " " + c.switches + " " + std::to_string(c.planes) + " planes, " +
                     std::to_string(c.granularity_kb) + " KB, pitch " + std::to_string(c.pitch));
        // The image is made and put in place before the machine starts, because the program looks
        // for its picture as soon as it runs.
        use_image(made_image(c.picture_width, c.picture_height, c.planes));
        pc::testing::Options o = on_display(c.display, "x");
        o.vbe_granularity_kb = c.granularity_kb;
        o.vbe_pitch = c.pitch;
        o.vbe_no_winfunc = !c.window_function;
        pc::testing::Machine m(o);
        // /DIS leaves the graphics mode on at the end, which lets the screen be read after the
        // program has finished. The exit code is the key that ended the wait, so 'x' also shows
        // that the picture was not refused.
        ASSERT_EQ(m.run(selfpic::selfpic_main, std::string(c.switches) + " /DIS"), 'x');
        const auto screen = m.screen();
        // These stop the test on a mismatch, because the loop below indexes the pixels by the
        // expected size and could otherwise read past their end.
        ASSERT_EQ(screen.width, c.screen_width);
        ASSERT_EQ(screen.height, c.screen_height);
        const std::vector<Rgb> colours = picture_colours(c.planes);
        // Differences are counted and tested once, so a wrong bank gives one failure with a number
        // instead of one for each pixel.
        int wrong = 0;
        for (int y = 0; y < c.screen_height; ++y)
            for (int x = 0; x < c.screen_width; ++x) {
                const uint8_t* p = &screen.rgb[(size_t(y) * screen.width + x) * 3];
                wrong += !(Rgb{p[0], p[1], p[2]} == reference(c.look, colours, x, y));
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SelfpicTest, KindsThatCannotShowAPictureRefuseIt) {
    struct Case {
        const char* display;
        const char* switches;
        int planes;
        int code;
    };
    // Code 2 means an adapter was chosen that cannot show this number of planes. The MDA gives 1
    // because, without a switch, detection finds no graphics adapter at all.
    const Case cases[] = {
        {"hercules", "/HER", 4, 2}, {"cga", "/CGA", 4, 2}, {"ega", "/EGA", 8, 2}, {"mda", "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " " + c.switches);
        use_image(made_image(64, 8, c.planes));
        // The waiting key lets a run that fails to refuse its picture end with 'x' and not wait
        // for input.
        pc::testing::Machine m(on_display(c.display, "x"));
        EXPECT_EQ(m.run(selfpic::selfpic_main, c.switches), c.code);
    }
}

// The whole run under pcrun --display: made files and the magazine's own
// picture, each shown exactly or refused as its kind must.
TEST_F(SelfpicTest, UnderPcrunEachDisplayShowsItsPictureOrRefusesIt) {
    // The made programs are written here and each run starts in this directory, so the cases can
    // name them without a path.
    pc::testing::TempDir dir("kind_runs");
    made_image(720, 348, 1, dir.file("MONO.EXE"));
    made_image(640, 200, 1, dir.file("CGAPIC.EXE"));
    made_image(640, 480, 8, dir.file("COLOURS.EXE"));
    static selfpicgen::IndexedPicture art;
    std::string error;
    ASSERT_TRUE(selfpicgen::read_indexed_png(std::string(SOURCE_DIR) + "/assets/selfpic/selfpic.png", art, error)) << error;
    struct Case {
        const char* display;
        std::string file;
        const char* switches;
        int code;
        int width, height, planes;  // planes 0: the magazine's picture
        Look look;
    };
    const std::string glomba = std::string(MAGAZINE_DIR) + "/glomba.042";
    const Case cases[] = {
        {"hercules", "MONO.EXE", "/HER", 'x', 720, 348, 1, Look::lit_green},
        {"cga", "CGAPIC.EXE", "/CGA", 'x', 640, 200, 1, Look::lit_white},
        {"tseng", "COLOURS.EXE", "/TNG", 'x', 640, 480, 8, Look::dac},
        {"vesa", glomba, "/VSA", 'x', 640, 480, 0, Look::dac},
        {"hercules", glomba, "/HER", 2, 0, 0, 0, Look::dac},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display) + " " + c.file + " " + c.switches);
        // The snapshot is taken three seconds in and before the key, while the picture is still
        // up. Without /DIS the program goes back to text mode when it ends.
        const auto run = pc::testing::run_pcrun("--headless --virtual-time --timeout 30 --display " +
                                                    std::string(c.display) + " --keys " +
                                                    dir.write("keys", "{wait 3000}{snap " + dir.file("pic.png") + "}x") +
                                                    " " + c.file + " " + c.switches,
                                                dir.path());
        EXPECT_EQ(run.code, c.code) << run.output;
        // A refused run draws no picture, and pic.png could then be missing or left from an
        // earlier case, so the comparison is skipped.
        if (c.code != 'x') {
            EXPECT_NE(run.output.find("Inappropriate video card."), std::string::npos) << run.output;
            continue;
        }
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(pc::testing::read_png_rgb(dir.file("pic.png"), w, h, rgb));
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        // For the magazine's picture, planes 0 takes the 200-colour branch, but the list goes
        // unused: the wanted colours come from the PNG's own palette.
        const std::vector<Rgb> colours = picture_colours(c.planes);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rgb[size_t(y * w + x) * 3];
                Rgb want{};
                if (c.planes) {
                    want = reference(c.look, colours, x, y);
                } else {
                    const uint8_t* a = art.palette[art.pixels[y][x]];
                    // The DAC keeps six bits a component, so the PNG's colours go through the same
                    // reduction before they are compared exactly.
                    want = {through_dac(a[0]), through_dac(a[1]), through_dac(a[2])};
                }
                wrong += !(Rgb{p[0], p[1], p[2]} == want);
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
