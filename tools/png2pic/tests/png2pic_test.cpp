// The converter keeps every index and the top six bits of every palette
// component, and refuses what a picture file cannot hold.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine/test_support.h"
#include "tools/png2pic/picture_file.h"

namespace {

using picture_file::Picture;

// Tests the converters both as programs, through their exit codes and printed output, and as
// direct calls to read_png and read_pic. Input PNGs come from write_test_png, while damaged files
// are written byte by byte. All tests share one temporary directory, created at the first call
// here, so each file needs a name that no other test relies on. run_tool leaves the printed text
// in last_output for the checks that follow it.
std::string temp_path(const std::string& name) {
    static const pc::testing::TempDir dir("png2pic_test");
    return dir.file(name);
}

// Writes a PNG of any size and colour type, straight through libpng, so the
// tests do not depend on the code under test to make their input.
void write_test_png(const std::string& path, int w, int h, int colour_type, int bit_depth,
                    const std::vector<png_color>& palette, const std::vector<uint8_t>& samples) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, bit_depth, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    // The samples arrive as one byte each; for smaller depths libpng packs them, such as two
    // pixels to a byte at 4 bits.
    if (bit_depth < 8) png_set_packing(png);
    int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    // Rows lie end to end without padding, so row y starts at y * w * channels.
    for (int y = 0; y < h; ++y) png_write_row(png, samples.data() + size_t(y) * w * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

std::vector<png_color> odd_palette() {
    // The three components run differently, so a swapped channel or entry shows up. Entry 1 is 1,
    // 254, 40 and must become 0, 63, 10.
    std::vector<png_color> p(256);
    for (int i = 0; i < 256; ++i) {
        // Low two bits set on purpose: they must be dropped, not rounded.
        p[i] = png_color{uint8_t(i), uint8_t(255 - i), uint8_t((i * 37 + 3) & 255)};
    }
    return p;
}

// Within a row the index steps by 7 modulo 256, so all 256 values occur. The row term shifts each
// row: row 0 starts with 0, row 1 with (2240 + 13) & 255 = 205, which exposes rows that are
// misplaced or repeated.
std::vector<uint8_t> pattern_indices() {
    std::vector<uint8_t> v(64000);
    for (int i = 0; i < 64000; ++i) v[i] = uint8_t((i * 7 + i / 320 * 13) & 255);
    return v;
}

std::string last_output;  // standard output and error of the last run

// Each run replaces last_output, so its text must be checked before the next run.
int run_tool(const std::string& command) {
    pc::testing::PcrunResult run = pc::testing::run_command(command);
    last_output = run.output;
    return run.code;
}

std::string tool_stderr() { return last_output; }

TEST(Png2Pic, RoundTripKeepsIndicesAndTopSixBits) {
    auto palette = odd_palette();
    auto indices = pattern_indices();
    write_test_png(temp_path("in.png"), 320, 200, PNG_COLOR_TYPE_PALETTE, 8, palette, indices);

    ASSERT_EQ(run_tool(std::string(PNG2PIC) + " " + temp_path("in.png") + " " + temp_path("a.pic")), 0);
    auto pic = pc::testing::read_bytes(temp_path("a.pic"));
    // 10 header bytes + 768 palette bytes + 64,000 indices.
    ASSERT_EQ(pic.size(), 64778u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pic[i], 0) << "header byte " << i;
    for (int e = 0; e < 256; ++e) {
        ASSERT_EQ(pic[10 + e * 3 + 0], palette[e].red >> 2) << "entry " << e;
        ASSERT_EQ(pic[10 + e * 3 + 1], palette[e].green >> 2) << "entry " << e;
        ASSERT_EQ(pic[10 + e * 3 + 2], palette[e].blue >> 2) << "entry " << e;
    }
    // The indices start at 778, right behind the header and palette.
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), pic.begin() + 778));

    // And back: the PNG has the same indices and a palette with the same top six bits.
    ASSERT_EQ(run_tool(std::string(PIC2PNG) + " " + temp_path("a.pic") + " " + temp_path("back.png")), 0);
    // Static keeps the 64,768 bytes off the stack.
    static Picture back;
    std::string error;
    ASSERT_TRUE(picture_file::read_png(temp_path("back.png"), back, error)) << error;
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), back.pixels));
    // The 8-bit values in the PNG differ from the original ones, but read_png shifts them back to
    // 6 bits, so they must equal the file's palette exactly.
    EXPECT_TRUE(std::equal(back.palette, back.palette + 768, pic.begin() + 10));

    // The PNG written back shows full-range components: 63 becomes 255, 0 stays 0.
    EXPECT_EQ(picture_file::dac_to_8bit(63), 255);
    EXPECT_EQ(picture_file::dac_to_8bit(0), 0);
    // Widening and reducing must cancel out for every DAC value: 33 becomes 132 | 2 = 134, and 134
    // >> 2 is 33 again.
    for (int v = 0; v < 64; ++v) EXPECT_EQ(picture_file::dac_from_8bit(picture_file::dac_to_8bit(uint8_t(v))), v);
}

TEST(Png2Pic, SmallPaletteAndPackedIndices) {
    // A 4-bit PNG with 16 colours: indices unpacked to bytes, the other 240 entries black.
    std::vector<png_color> palette(16);
    // Red runs 15, 31 and so on up to 255, so entry 15 must reach the DAC maximum of 63.
    for (int i = 0; i < 16; ++i) palette[i] = png_color{uint8_t(i * 16 + 15), 0, 255};
    std::vector<uint8_t> indices(64000);
    for (int i = 0; i < 64000; ++i) indices[i] = uint8_t(i % 16);
    write_test_png(temp_path("small.png"), 320, 200, PNG_COLOR_TYPE_PALETTE, 4, palette, indices);

    static Picture p;
    std::string error;
    ASSERT_TRUE(picture_file::read_png(temp_path("small.png"), p, error)) << error;
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), p.pixels));
    EXPECT_EQ(p.palette[15 * 3 + 0], 63);
    EXPECT_EQ(p.palette[15 * 3 + 2], 63);
    // p is static and starts as zeros, so this checks the unused entries after a first read.
    for (int i = 16 * 3; i < 768; ++i) ASSERT_EQ(p.palette[i], 0) << "palette byte " << i;
}

// One refused PNG: its name also forms the file names, and message is the part of the error text
// that must appear.
struct BadPng {
    const char* name;
    int w, h, colour_type;
    const char* message;
};

// Each case departs from the accepted format in one respect, either size or colour type, so the
// expected message can come from only one check.
TEST(Png2Pic, RefusesWhatAPictureFileCannotHold) {
    const BadPng cases[] = {
        {"wide", 321, 200, PNG_COLOR_TYPE_PALETTE, "is 321x200, must be 320x200"},
        {"short", 320, 199, PNG_COLOR_TYPE_PALETTE, "is 320x199, must be 320x200"},
        {"rgb", 320, 200, PNG_COLOR_TYPE_RGB, "colour type is RGB, must be indexed"},
        {"rgba", 320, 200, PNG_COLOR_TYPE_RGB_ALPHA, "colour type is RGBA, must be indexed"},
        {"grey", 320, 200, PNG_COLOR_TYPE_GRAY, "colour type is greyscale, must be indexed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int channels = c.colour_type == PNG_COLOR_TYPE_RGB ? 3 : c.colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
        // The sample values do not matter, because the refusal is made from the header before any
        // row is decoded.
        std::vector<uint8_t> samples(size_t(c.w) * c.h * channels, 1);
        std::vector<png_color> palette;
        if (c.colour_type == PNG_COLOR_TYPE_PALETTE) palette = odd_palette();
        std::string in = temp_path(std::string(c.name) + ".png");
        std::string out = temp_path(std::string(c.name) + ".pic");
        write_test_png(in, c.w, c.h, c.colour_type, 8, palette, samples);
        EXPECT_EQ(run_tool(std::string(PNG2PIC) + " " + in + " " + out), 1);
        EXPECT_NE(tool_stderr().find(c.message), std::string::npos) << tool_stderr();
        EXPECT_NE(tool_stderr().find(in), std::string::npos) << "names the file: " << tool_stderr();
        // Each case has its own output name, so a file from another case cannot affect this check.
        EXPECT_NE(access(out.c_str(), F_OK), 0) << "no output file on error";
    }
}

// Covers three stages of failure in read_png: opening, the signature, and decoding inside libpng.
// The last one also exercises the jump out of the error callback.
TEST(Png2Pic, BrokenAndMissingInput) {
    std::string error;
    static Picture p;
    EXPECT_FALSE(picture_file::read_png(temp_path("none.png"), p, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    { std::ofstream(temp_path("text.png")) << "this is not a picture\n"; }
    EXPECT_FALSE(picture_file::read_png(temp_path("text.png"), p, error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;

    // A PNG cut off in its image data.
    write_test_png(temp_path("whole.png"), 320, 200, PNG_COLOR_TYPE_PALETTE, 8, odd_palette(), pattern_indices());
    auto bytes = pc::testing::read_bytes(temp_path("whole.png"));
    // The signature survives the cut, so the file passes the first check and the failure has to
    // come from libpng.
    bytes.resize(bytes.size() / 2);
    { std::ofstream(temp_path("cut.png"), std::ios::binary).write((const char*)bytes.data(), bytes.size()); }
    EXPECT_FALSE(picture_file::read_png(temp_path("cut.png"), p, error));
    EXPECT_NE(error.find("broken PNG"), std::string::npos) << error;

    // A usage error gives 2, distinct from the 1 for a file that cannot be converted.
    EXPECT_EQ(run_tool(std::string(PNG2PIC) + " only-one-argument"), 2);
}

// Probes both limits of read_pic from each side: one byte too few and one too many, then palette
// values 64 and 63.
TEST(Pic2Png, RefusesShortFilesAndValuesAboveTheDacRange) {
    std::vector<uint8_t> pic(64778, 0);
    std::string error;
    static Picture p;

    std::vector<uint8_t> shorter(pic.begin(), pic.end() - 1);
    // Not "short.pic": the converter's test expects that name never written.
    const std::string short_pic = temp_path("one_byte_short.pic");
    { std::ofstream(short_pic, std::ios::binary).write((const char*)shorter.data(), shorter.size()); }
    EXPECT_FALSE(picture_file::read_pic(short_pic, p, error));
    EXPECT_NE(error.find("64777 bytes, must be at least 64778"), std::string::npos) << error;

    // Offset 15 in the file is palette byte 5, the blue of entry 1. The message counts from the
    // start of the palette, so it says 5. 64 is the first value that does not fit in six bits.
    pic[10 + 5] = 64;
    { std::ofstream(temp_path("hot.pic"), std::ios::binary).write((const char*)pic.data(), pic.size()); }
    EXPECT_FALSE(picture_file::read_pic(temp_path("hot.pic"), p, error));
    EXPECT_NE(error.find("palette byte 5 is 64"), std::string::npos) << error;

    // Bytes after the picture are not read, as the shell does not read them.
    pic[10 + 5] = 63;
    pic.push_back(0xEE);
    { std::ofstream(temp_path("long.pic"), std::ios::binary).write((const char*)pic.data(), pic.size()); }
    EXPECT_TRUE(picture_file::read_pic(temp_path("long.pic"), p, error)) << error;
    EXPECT_EQ(p.palette[5], 63);
}

}  // namespace
