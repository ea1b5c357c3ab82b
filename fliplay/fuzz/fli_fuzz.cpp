// libFuzzer target over the frame reader and the chunk decoders. Each input
// is an FLI file, decoded twice:
//  - all it holds after the 128-byte file header taken as one frame, in a
//    heap block of exactly that size, so that any read past the frame is
//    caught by the address sanitizer; any write past the 64000-byte screen
//    shows in the video memory after it;
//  - read frame after frame with read_frame, whose every failure ends the
//    run with status 255;
//  - all it holds after the file header taken as one line-changes chunk and
//    as one byte-run chunk, each decoded by the fast decoder and by its
//    plain form onto two screens alike, which must give the same result and
//    stay alike.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"
#include "fliplay/player.h"
#include "machine/test_support.h"
#include "machine/testing.h"

namespace {

constexpr size_t canary_size = 4096;
constexpr uint8_t canary = 0xC5;

// The folder in which F.FLI is written, removed when the run ends.
const pc::testing::TempDir& folder() {
    static const pc::testing::TempDir dir("fli-fuzz");
    return dir;
}

// One machine for the whole run, made in the fuzzer's working directory.
pc::testing::Machine& machine() {
    static pc::testing::Machine* m = new pc::testing::Machine(pc::testing::Options{});
    return *m;
}

// The machine works in the folder while an input runs; then the fuzzer has
// its own working directory back, where the corpus and seed folders given
// by relative paths are.
struct InFolder {
    int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    InFolder() {
        if (back < 0 || chdir(folder().path().c_str()) != 0) std::abort();
    }
    ~InFolder() {
        if (fchdir(back) != 0) std::abort();
        close(back);
    }
};

void decode_alone(const uint8_t* data, size_t size) {
    if (size < size_t(fli::file_header_size)) return;
    data += fli::file_header_size;
    size -= fli::file_header_size;
    if (size >= size_t(fli::frame_buffer_size)) return;
    std::vector<uint8_t> frame(data, data + size);
    if (frame.size() < 16) frame.resize(16, 0);
    bool to_screen = size > 8 && (data[8] & 1);
    uint32_t frame_size = uint32_t(frame.size());
    std::memcpy(frame.data(), &frame_size, 4);
    machine().run([&] {
        fli::set_video_mode(0x13);
        uint8_t* vram = pc::video_memory();
        std::memset(vram + fli::screen_bytes, canary, canary_size);
        fli::FrameBuffer buffer{{0, 0}, frame.data()};
        fli::decode_frame(fli::vga_screen, buffer, to_screen);
        for (size_t i = 0; i < canary_size; ++i)
            if (vram[fli::screen_bytes + i] != canary) std::abort();
        return 0;
    });
}

void fast_as_plain(const uint8_t* data, size_t size) {
    if (size < size_t(fli::file_header_size)) return;
    std::vector<uint8_t> chunk(data + fli::file_header_size, data + size);  // nothing after it to read
    const uint8_t* p = chunk.data();
    const uint8_t* end = p + chunk.size();
    std::vector<uint8_t> fast(fli::screen_bytes), plain(fli::screen_bytes);
    for (size_t i = 0; i < fast.size(); ++i) fast[i] = plain[i] = uint8_t(i * 7 + i / 320);
    if (fli::decode_line_changes(p, end, fast.data()) != fli::decode_line_changes_plain(p, end, plain.data()) ||
        fast != plain)
        std::abort();
    if (fli::decode_byte_run(p, end, fast.data(), fli::screen_height) !=
            fli::decode_byte_run_plain(p, end, plain.data(), fli::screen_height) ||
        fast != plain)
        std::abort();
}

void read_as_file(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(folder().file("F.FLI").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    machine().run([&] {
        uint16_t segment, name;
        if (!fli::allocate_paragraphs(fli::frame_buffer_paragraphs, segment)) std::abort();
        if (!fli::allocate_paragraphs(1, name)) std::abort();
        std::memcpy(pc::far_pointer(name, 0), "F.FLI", 6);
        fli::FrameBuffer buffer{{segment, 0}, pc::far_pointer(segment, 0)};
        uint16_t handle = fli::open_file({name, 0});
        if (!handle) std::abort();
        fli::seek_file(handle, fli::seek_from_start, fli::file_header_size);
        for (int i = 0; i < 8; ++i) fli::read_frame("F.FLI", handle, fli::vga_screen, buffer, true);
        fli::close_file(handle);
        return 0;
    });
}

}  // namespace

// Crash reports go where the fuzzer was started, not into the folder that
// the machine works in while an input runs: a prefix is added when none is
// given.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return 0;
    static std::string prefix = [] {
        char cwd[4096];
        return std::string("-artifact_prefix=") + (getcwd(cwd, sizeof cwd) ? cwd : ".") + "/";
    }();
    static std::vector<char*> args((*argv), (*argv) + *argc);
    args.push_back(prefix.data());
    args.push_back(nullptr);
    *argc = int(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine();
    InFolder in_folder;
    decode_alone(data, size);
    fast_as_plain(data, size);
    read_as_file(data, size);
    return 0;
}
