// Frames decoded per second for each chunk kind on full-screen frames,
// against a plain 64000-byte copy into the same video memory, and for whole
// FLI files given with --file F...: one benchmark per file, BM_file/NAME,
// each iteration the next frame of the file in turn. Runs on an in-process
// machine; no retrace waits (the to-screen flag is off except for the colour
// chunk, whose whole work is the VGA's colour table).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fliplay/chunks.h"
#include "fliplay/fli_decode.h"
#include "machine/testing.h"
#include "tools/flimake/fli_writer.h"
#include "tools/flimake/generators.h"

namespace {

using Bytes = std::vector<uint8_t>;

const flimake::Picture& scene() {
    static const flimake::Picture p = flimake::pelton_frames()[0];
    return p;
}

// A frame holding one chunk of `type` with `data`, laid into DOS memory.
fli::FrameBuffer frame_with(uint16_t type, const Bytes& data) {
    static uint16_t segment = 0;
    if (!segment) fli::allocate_paragraphs(fli::frame_buffer_paragraphs, segment);
    fli::FrameBuffer buffer{{segment, 0}, pc::far_pointer(segment, 0)};
    uint32_t chunk = uint32_t(data.size() + 6), size = chunk + 16;
    uint8_t header[22] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), 0, 0xFA, 0xF1, 1, 0};
    header[16] = uint8_t(chunk);
    header[17] = uint8_t(chunk >> 8);
    header[18] = uint8_t(chunk >> 16);
    header[20] = uint8_t(type);
    std::memcpy(buffer.bytes, header, 22);
    std::memcpy(buffer.bytes + 22, data.data(), data.size());
    return buffer;
}

void decode_loop(benchmark::State& state, uint16_t type, const Bytes& data) {
    fli::FrameBuffer buffer = frame_with(type, data);
    for (auto _ : state) {
        bool ok = fli::decode_frame(fli::vga_screen, buffer, false);
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chunk_bytes"] = double(data.size());
}

void BM_memcpy_64000(benchmark::State& state) {
    Bytes source(scene().pixels, scene().pixels + 64000);
    for (auto _ : state) {
        std::memcpy(pc::video_memory(), source.data(), 64000);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_decode_brun(benchmark::State& state) { decode_loop(state, 15, flimake::byte_run_chunk(scene().pixels)); }

void BM_decode_copy(benchmark::State& state) {
    Bytes picture(64000);
    std::mt19937 rng(1);
    for (uint8_t& p : picture) p = uint8_t(rng());
    decode_loop(state, 16, picture);
}

void BM_decode_black(benchmark::State& state) { decode_loop(state, 13, {}); }

void BM_decode_color(benchmark::State& state) {
    Bytes data = flimake::colour_chunk(nullptr, scene().palette);
    for (auto _ : state) {
        bool ok = fli::decode_colours(data.data(), data.data() + data.size(), true);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}

// A few changed lines: four rows of the scene changed along part of their length.
void BM_decode_lc_small(benchmark::State& state) {
    flimake::Picture next = scene();
    for (int y : {60, 61, 130, 131})
        for (int x = 100; x < 180; ++x) next.pixels[y * 320 + x] ^= 0x0F;
    decode_loop(state, 12, flimake::line_changes_chunk(scene().pixels, next.pixels));
}

// Every line changed: the scene moved one pixel to the left.
void BM_decode_lc_full(benchmark::State& state) {
    flimake::Picture next = scene();
    for (int y = 0; y < 200; ++y) {
        std::memmove(next.pixels + y * 320, next.pixels + y * 320 + 1, 319);
        next.pixels[y * 320 + 319] = uint8_t(y);
    }
    decode_loop(state, 12, flimake::line_changes_chunk(scene().pixels, next.pixels));
}

// The frames of a whole file, each in a buffer of the player's frame size
// (the decoder reads nothing past a frame, so the buffers lie end to end).
struct FileFrames {
    std::vector<uint8_t> bytes;  // frame after frame, frame_buffer_size apart
    size_t count = 0;
    size_t data_bytes = 0;
};

bool load_frames(const std::string& path, FileFrames& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < size_t(fli::file_header_size) || fli::get16(file.data() + fli::header_magic_at) != fli::file_magic)
        return false;
    size_t at = fli::file_header_size;
    while (file.size() - at >= size_t(fli::frame_header_size)) {
        uint32_t size = fli::get32(file.data() + at + fli::frame_size_at);
        if (size < uint32_t(fli::frame_header_size) || size >= uint32_t(fli::frame_buffer_size) ||
            size > file.size() - at)
            break;
        out.bytes.resize((out.count + 1) * fli::frame_buffer_size);
        std::memcpy(out.bytes.data() + out.count * fli::frame_buffer_size, file.data() + at, size);
        ++out.count;
        out.data_bytes += size;
        at += size;
    }
    return out.count > 0;
}

void BM_file(benchmark::State& state, const FileFrames* frames) {
    size_t next = 0;
    for (auto _ : state) {
        fli::FrameBuffer buffer{{0, 0}, const_cast<uint8_t*>(frames->bytes.data()) + next * fli::frame_buffer_size};
        bool ok = fli::decode_frame(fli::vga_screen, buffer, false);
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
        if (++next == frames->count) next = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames"] = double(frames->count);
    state.counters["frame_bytes"] = double(frames->data_bytes) / double(frames->count);
}

// Takes --file F... out of the arguments (up to the next option) and
// registers one benchmark for each file.
bool register_files(int& argc, char** argv, std::vector<FileFrames>& files) {
    std::vector<std::string> paths;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--file") != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) paths.push_back(argv[++i]);
    }
    argc = kept;
    files.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!load_frames(paths[i], files[i])) {
            std::fprintf(stderr, "fli_bench: %s is not an FLI file the player takes\n", paths[i].c_str());
            return false;
        }
        std::string name = paths[i].substr(paths[i].find_last_of('/') + 1);
        benchmark::RegisterBenchmark(("BM_file/" + name).c_str(), BM_file, &files[i]);
    }
    return true;
}

BENCHMARK(BM_memcpy_64000);
BENCHMARK(BM_decode_brun);
BENCHMARK(BM_decode_copy);
BENCHMARK(BM_decode_black);
BENCHMARK(BM_decode_color);
BENCHMARK(BM_decode_lc_small);
BENCHMARK(BM_decode_lc_full);

}  // namespace

int main(int argc, char** argv) {
    std::vector<FileFrames> files;
    if (!register_files(argc, argv, files)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    pc::testing::Machine machine;
    return machine.run([] {
        fli::set_video_mode(0x13);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
