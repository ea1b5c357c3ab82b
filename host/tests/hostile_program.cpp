// A program that writes hostile values straight into the shared state, as
// any native process on the machine could, then ends with 7. The first
// word of its command tail says what it writes:
//   times   audio events far in the future and out of order
//   clock   machine time near its end, and an event there
//   music   a music size beyond the music area, then a module of junk
//   rings   ring indices no producer or consumer could make
//   mode    a video mode, screen size and character height out of range
//   stop    the host's stop request with its timeout code, then exit 0
//   kinds   audio events of no known kind and speaker frequencies of no sense
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "machine/pc.h"
#include "machine/state.h"

namespace {

pc::SharedState* shared() {
    const char* fd = std::getenv("PCMACHINE_FD");
    void* m = fd ? mmap(nullptr, sizeof(pc::SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(fd), 0)
                 : MAP_FAILED;
    if (m == MAP_FAILED) _exit(99);
    return static_cast<pc::SharedState*>(m);
}

void push(pc::SharedState* s, uint64_t time, uint32_t kind, uint32_t hz = 0) {
    s->audio_events.push(pc::AudioEvent{time, hz, kind});
}

}  // namespace

int dos_main() {
    pc::SharedState* s = shared();
    const char* how = pc::dos_command_tail();
    const uint64_t far = uint64_t(1) << 62;
    if (std::strcmp(how, "times") == 0) {
        push(s, 1'000'000, pc::audio_speaker, 440);
        push(s, far, pc::audio_speaker, 880);
        push(s, 5, pc::audio_speaker, 0);
        push(s, UINT64_MAX, pc::audio_music_start);
    } else if (std::strcmp(how, "clock") == 0) {
        s->virtual_now_ns = UINT64_MAX - 1000;
        push(s, UINT64_MAX - 2000, pc::audio_speaker, 440);
        s->real_base_ns = INT64_MIN;
    } else if (std::strcmp(how, "music") == 0) {
        s->music.size = 0xFFFFFFFF;
        push(s, 1000, pc::audio_music_start);
        s->music.size = pc::music_capacity;
        std::memset(s->music.data, 0xA5, pc::music_capacity);
        std::memcpy(s->music.data, "Extended Module: ", 17);
        push(s, 2000, pc::audio_music_start);
    } else if (std::strcmp(how, "rings") == 0) {
        push(s, 1000, pc::audio_speaker, 440);
        s->audio_events.tail.store(s->audio_events.head.load() + 3'000'000'000u);
        s->scan_queue.head.store(s->scan_queue.tail.load() + 77);
    } else if (std::strcmp(how, "mode") == 0) {
        s->bda[0x49] = 0xFF;
        s->bda[0x4A] = s->bda[0x4B] = 0xFF;
        s->bda[0x84] = 0xFF;
        s->bda[0x85] = s->bda[0x86] = 0xFF;
        std::memset(s->vga.crtc, 0xFF, sizeof s->vga.crtc);
    } else if (std::strcmp(how, "mode13") == 0) {
        pc::video_set_mode(0x13);
        std::memset(s->vga.crtc, 0xFF, sizeof s->vga.crtc);
        s->dac.pel_mask = 0xFF;
    } else if (std::strcmp(how, "stop") == 0) {
        s->stop_exit_code = 124;
        s->stop_requested.store(1);
        _exit(0);
    } else if (std::strcmp(how, "kinds") == 0) {
        push(s, 1000, 0xFFFFFFFF, 0xFFFFFFFF);
        push(s, 2000, pc::audio_speaker, 0xFFFFFFFF);
        push(s, 3000, pc::audio_speaker, 22051);
        push(s, 4000, 3, 440);
    }
    return 7;
}
