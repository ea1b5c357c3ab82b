// Shared pieces of selfpic's tests: small program images made to order,
// the magazine's picture as the carried image and the machine's stand-ins
// put back after each test, and a watch on port writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "machine/fresh_program.h"
#include "machine/hooks.h"
#include "machine/pc.h"
#include "machine/test_support.h"
#include "machine/testing.h"
#include "selfpic/adapters.h"
#include "selfpic/flow.h"
#include "selfpic/picture.h"
#include "selfpic/selfpic_state.h"

namespace selfpic_test {

// Every test starts from a fresh selfpic.
inline const bool fresh_selfpic = pc::testing::reset_before_each_test(selfpic::reset_selfpic_state);

struct ImageSpec {
    uint16_t width = 16, height = 2, bytes_per_line = 2, planes = 4, compression = 1;
};

// A program image: header, a palette whose entries all differ, and `pixels`
// behind an unaligned pixel data offset (raised to 0x540 at start-up).
inline std::vector<uint8_t> make_image(const ImageSpec& s, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> b(0x540, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    b[0] = 0xE9;
    put16(0x09, 0x0536);
    put16(0x0B, s.width);
    put16(0x0D, s.height);
    put16(0x0F, s.bytes_per_line);
    put16(0x11, s.planes);
    put16(0x13, s.compression);
    for (int i = 0; i < 768; ++i) b[0x36 + i] = uint8_t(17 + i * 7);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// The magazine's picture as mkselfpic lays it out, stored.
inline const std::vector<uint8_t>& standard_image() {
    static const std::vector<uint8_t> image =
        pc::testing::read_bytes(std::string(BUILD_DIR) + "/selfpic/selfpic_stored.bin");
    return image;
}

// `image` as the program's carried data and as the image being shown.
inline void carry_image(const std::vector<uint8_t>& image) {
    pc::testing::set_carried_data(image.data(), uint32_t(image.size()));
    selfpic::program_image = selfpic::ProgramImage{image.data(), uint32_t(image.size())};
}

// Fresh run state and header, as the program has them after its first step.
inline void start_run() {
    selfpic::reset_selfpic_state();
    selfpic::read_picture_header();
}

using pc::testing::with_keys;

using PortWrite = std::pair<uint16_t, uint8_t>;

class SelfpicTest : public ::testing::Test {
protected:
    // The video BIOS area keeps what a test wrote there into the next
    // machine of the same process, so its signatures are wiped each time.
    void SetUp() override {
        clear_video_rom();
        carry_image(standard_image());
    }
    static void clear_video_rom() { std::memset(pc::far_pointer(0xC000, 0), 0, 0x8000); }
    void TearDown() override {
        clear_video_rom();
        carry_image(standard_image());
        pc::port_write_watch = nullptr;
        pc::port_read_answer = nullptr;
        pc::interrupt_answer = nullptr;
    }
    void use_image(const std::vector<uint8_t>& image) {
        image_ = image;
        carry_image(image_);
    }
    static void start() { start_run(); }
    void watch_ports() {
        writes.clear();
        pc::port_write_watch = [this](uint16_t port, uint8_t value) { writes.emplace_back(port, value); };
    }
    std::vector<PortWrite> writes;

private:
    std::vector<uint8_t> image_;
};

// Byte `offset` of plane `plane` in the planar modes, through read map select.
inline uint8_t plane_byte(int plane, uint16_t offset) {
    pc::outb(0x3CE, 0x04);
    pc::outb(0x3CF, uint8_t(plane));
    return pc::vga_read(offset);
}

}  // namespace selfpic_test
