// The machine's shared state: everything that all processes of one run see.
//
// One SharedState lives in an anonymous memory file (memfd) that the host
// creates, maps MAP_SHARED and hands to every child through an inherited
// descriptor. Only the user who started the run can reach it: the memfd has
// no name in any directory and its descriptor is the only way in.
//
// Sharing rules. Exactly one program process runs at a time (a parent waits
// in the loader while its child runs), so the program side needs no locks.
// The host process (pcrun) reads video memory, registers and the DAC to draw
// them; a torn read only shows a half-updated frame, as a real monitor
// would. Data crosses between host and program only through two
// single-producer single-consumer rings with acquire/release indices: the
// keyboard controller queue (host -> program) and the audio event ring
// (program -> host). The few values the other side reads while they change
// (the stop request, the speaker frequency) are std::atomic. A waiting
// program sleeps on the keyboard queue's wake word, which the host moves on.
//
// Trust rule. The host trusts nothing a program writes here: a program is a
// native process that can write any byte of this state at any moment. The
// host reads each value it uses once, into a local copy (read_once), and
// bounds every value it uses as an index, a size, a count or a time before
// it uses it: ring indices, audio event times and kinds, the music's size,
// mode numbers and screen sizes, the display kind and a banked mode's size
// and pitch. The host's own decisions (its limits, the
// run's exit code) never come from this state; the host writes only the key
// queue (with its wake word) and the stop request with its code.
#pragma once

#include "machine/not_for_programs.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pc {

constexpr uint32_t state_magic = 0x50434D31;  // "PCM1"
constexpr uint32_t state_version = 4;

constexpr size_t vram_size = 256 * 1024;   // four planes of 64 KB
constexpr size_t text_size = 32 * 1024;    // B800h and B000h windows
constexpr size_t font_size = 8 * 8192;     // eight font blocks, 32 bytes a glyph
constexpr size_t svga_size = 1024 * 1024;  // a super VGA's memory
constexpr int max_vbe_modes = 8;
constexpr int max_depth = 16;               // nesting of programs
constexpr size_t script_capacity = 256 * 1024;
constexpr size_t music_capacity = 1024 * 1024;  // the largest module the sound kit takes

// VGA DAC: 256 entries of three 6-bit components.
struct Dac {
    uint8_t rgb[256][3];
    uint8_t write_index;
    uint8_t read_index;
    uint8_t write_component;  // 0..2 within the entry being written
    uint8_t read_component;
    uint8_t pel_mask;
    uint8_t state;            // 3C7h read: 0 = write mode, 3 = read mode
    uint8_t pending[3];       // components written so far for write_index
};

struct Vga {
    uint8_t misc_output;
    uint8_t seq_index, seq[8];
    uint8_t gc_index, gc[16];
    uint8_t crtc_index, crtc[32];
    uint8_t attr_index, attr[32];
    uint8_t attr_flipflop;    // 0: next 3C0h write is an index
    uint8_t latch[4];
    uint8_t scan_lines_400;   // 1202h/1201h/1200h choice for the next text mode: 0=200,1=350,2=400
};

// The display adapter of the run (pcrun --display) and the registers that
// only some adapters have. The kind and the VESA settings are the run's
// configuration; the rest is hardware state that programs change.
struct Display {
    uint8_t kind;                   // DisplayKind (machine/display.h)
    uint8_t vesa;                   // a VBE 1.2 BIOS answers 4Fxxh
    uint8_t vbe_granularity_kb;     // window granularity, 4 to 64
    uint8_t vbe_no_winfunc;         // WinFuncPtr 0000:0000
    uint16_t vbe_pitch;             // BytesPerScanLine
    uint8_t vbe_mode_count;
    uint16_t vbe_modes[max_vbe_modes];
    // A banked 256-colour mode: its size and pitch, and where the 64 KB
    // window at A000h starts in the super VGA memory.
    uint8_t banked;                 // 1 while such a mode is on
    uint16_t banked_width, banked_height, banked_pitch;
    uint32_t window_base;
    uint16_t vbe_window;            // VBE window A position, in granularity units
    uint8_t chip_index;             // the chip's own index register (Oak 3DEh, ATI 1CEh)
    uint8_t chip_regs[256];         // the chip's extended registers, by index
    uint8_t extension_key;          // Tseng: 3BFh = 03h and mode control = A0h seen
    uint8_t mode_control;           // 3B8h (Hercules, MDA) or 3D8h (CGA)
    uint8_t configuration;          // Hercules 3BFh
    uint8_t colour_select;          // CGA 3D9h
};

// Programmable interval timer.
struct PitChannel {
    uint16_t reload;          // divisor, 0 means 65536
    uint8_t mode;             // counter mode 0..5
    uint8_t access;           // 1 lobyte, 2 hibyte, 3 lo then hi
    uint8_t write_high_next;  // lo/hi flip-flop for writes
    uint8_t read_high_next;
    uint8_t latched;
    uint16_t latch_value;
    uint8_t write_low_pending;
};

struct Pit {
    PitChannel ch[3];
    uint64_t ch0_epoch_ns;    // machine time at which channel 0's divisor took effect
};

// A key as the keyboard controller delivers it. `character` is the
// character the host's layout typed for a make code (0: use the US table).
struct ScanEntry {
    uint8_t scan;
    uint8_t character;
};

// One read of a value that the other side may change at any moment.
template <typename T>
T read_once(const T& value) {
    return __atomic_load_n(&value, __ATOMIC_RELAXED);
}

template <size_t N, typename T>
struct Ring {
    std::atomic<uint32_t> head;  // next slot to read
    std::atomic<uint32_t> tail;  // next slot to write
    T slot[N];

    bool push(const T& v) {
        uint32_t t = tail.load(std::memory_order_relaxed);
        uint32_t h = head.load(std::memory_order_acquire);
        if (t - h >= N) return false;
        slot[t % N] = v;
        tail.store(t + 1, std::memory_order_release);
        return true;
    }
    bool pop(T& v) {
        uint32_t h = head.load(std::memory_order_relaxed);
        uint32_t t = tail.load(std::memory_order_acquire);
        if (h == t) return false;
        if (t - h > N) {  // indices no producer can make: start afresh from the producer's
            head.store(t, std::memory_order_release);
            return false;
        }
        v = slot[h % N];
        head.store(h + 1, std::memory_order_release);
        return true;
    }
    bool empty() const {
        return head.load(std::memory_order_acquire) == tail.load(std::memory_order_acquire);
    }
};

// The keyboard controller's queue, host -> program. A program with nothing
// to do sleeps on `wake` (a futex word); every key pushed, and every stop
// request, moves it on and wakes the program at once.
struct KeyQueue : Ring<256, ScanEntry> {
    std::atomic<uint32_t> wake;
    bool push(const ScanEntry& e);  // machine/wake.cpp
};

// One change of the sound output, in machine time.
enum AudioEventKind : uint32_t {
    audio_speaker = 0,      // the speaker's frequency changed to speaker_hz
    audio_music_start = 1,  // the module in SharedState::music plays from its start
    audio_music_stop = 2,   // the music stops
};
struct AudioEvent {
    uint64_t time_ns;
    uint32_t speaker_hz;      // 0: speaker silent (audio_speaker only)
    uint32_t kind;            // AudioEventKind
};

// The sound card in the machine, as the sound kit finds it.
enum SoundCardType : uint8_t {
    card_none = 0, card_gus = 1, card_sb10 = 2, card_sb20 = 3, card_sbpro = 4, card_sb16 = 5, card_pas = 6,
};
struct SoundCard {
    uint8_t type;             // SoundCardType
    uint8_t irq;
    uint8_t dma;              // 8-bit DMA channel
    uint8_t high_dma;         // 16-bit DMA channel (SB16), 0: none
    uint16_t base;
    uint8_t resident_driver;  // Pro Audio Spectrum: its MVSOUND.SYS is loaded
};

// The module the sound kit loaded, for the host to play. The program
// writes it before it pushes audio_music_start; the host reads it after.
struct Music {
    uint32_t size;                   // bytes in data
    std::atomic<uint32_t> playing;   // 1 from the start to the stop (live playback)
    std::atomic<uint32_t> serial;    // counts the starts; a new start restarts the module
    uint8_t data[music_capacity];
};

// One running program (a level of the DOS process stack).
struct ProcessSlot {
    int32_t host_pid;
    int32_t exit_code;        // as the child ended; read by its parent
    char name[128];           // DOS name it was started as
    char tail[128];           // command tail, without length byte or CR
};

struct KeyScript {
    char text[script_capacity];
    uint32_t length;
    uint32_t position;
    uint64_t wait_until_ns;   // a {wait} holds the script until then
    uint8_t active;
};

// A recording under virtual time takes every frame at the moment its
// picture starts (machine/timebase.h). Only the running program knows when
// machine time passes that moment, so it hands each frame over there: it
// counts `handed` on and waits until the host, having copied what the
// monitor shows, has set `taken` to the same count. The host trusts none
// of the program's values but the count changing.
struct FrameHandoff {
    std::atomic<uint32_t> active;  // host: 1 while it takes frames; 0 lets every program go on alone
    uint64_t due_ns;               // program: the next frame's machine time
    uint64_t at_ns;                // program: the machine time of the frame handed over
    std::atomic<uint32_t> handed;  // program -> host
    std::atomic<uint32_t> taken;   // host -> program
};

struct SharedState {
    uint32_t magic;
    uint32_t version;

    // Configuration of the run.
    uint8_t headless;
    uint8_t virtual_time;
    uint8_t record_audio;
    uint8_t reserved0;
    char system_dir[512];     // host folder of the machine's own programs (drive Z:)
    int32_t dac_log_fd;       // -1, or the open file that gets a line for each DAC register written
    uint8_t dac_log_failed;   // a line could not be written

    // Clocks. Real time: machine time = host monotonic - real_base_ns.
    int64_t real_base_ns;
    uint64_t virtual_now_ns;
    uint64_t next_irq0_ns;
    uint64_t timeout_ns;      // 0: none
    std::atomic<uint32_t> stop_requested;  // host or timeout asks every process to end
    int32_t stop_exit_code;

    // Memory.
    uint8_t bda[256];         // 0040:0000, the BIOS data area
    uint8_t vram[vram_size];  // A000h; mode 13h linear view, planes interleaved
    uint8_t mono_text[text_size];    // B000h
    uint8_t colour_text[text_size];  // B800h
    uint8_t font[font_size];  // character generator (VGA plane 2)
    // Super VGA memory, seen at A000h through the bank window; the 64 KB
    // past its end keep a window near the top inside the array.
    uint8_t svga[svga_size + 0x10000];

    // Registers.
    Dac dac;
    Vga vga;
    Pit pit;
    Display display;
    uint8_t port61;
    uint8_t port60;           // last scan code the controller presented
    uint8_t keyboard_rate_delay, keyboard_rate_rate;
    uint8_t retrace_spin_value;  // last 3DAh value read (virtual-time spin detection)
    uint8_t retrace_spin_valid;

    KeyQueue scan_queue;                   // host -> program
    Ring<8192, AudioEvent> audio_events;   // program -> host
    std::atomic<uint32_t> speaker_hz_now;  // for live playback
    SoundCard sound_card;
    Music music;

    KeyScript script;
    FrameHandoff frames;

    // Programs.
    int32_t depth;            // index of the running program in `process`
    ProcessSlot process[max_depth];
};

}  // namespace pc
