// The sound kit: drivers checked against the machine's card, modules read
// from a DOS file into the shared music area, and the music's start and stop
// handed to the host as audio events.
//
// The kit's own state lives in the program that uses it, as a real kit's
// would in its memory; the music itself plays in the host.
#include "machine/soundkit.h"

#include <time.h>

#include <cstring>

#include "machine/internal.h"

namespace pc {

namespace {

struct Kit {
    bool driver;       // a driver is loaded and the card initialised
    bool module;       // a module is in the music area
    bool mixer;        // sound output runs
    uint8_t channels;  // mixer channels
    bool playing;
};
Kit kit;

void push_music_event(uint32_t kind) {
    if (!shared_state->record_audio) return;
    AudioEvent e{now_ns(), 0, kind};
    // The host drains the ring as the run goes; wait for room rather than
    // lose an event.
    for (int tries = 0; !shared_state->audio_events.push(e) && tries < 5000; ++tries) {
        struct timespec ts{0, 1'000'000};
        nanosleep(&ts, nullptr);
    }
}

void stop_music() {
    if (!kit.playing) return;
    kit.playing = false;
    shared_state->music.playing.store(0, std::memory_order_release);
    push_music_event(audio_music_stop);
}

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint16_t get16_big(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t get32(const uint8_t* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// Channels of a ProTracker-style signature at offset 1080, 0 for none.
int mod_channels(const uint8_t* sig) {
    auto is = [&](const char* s) { return std::memcmp(sig, s, 4) == 0; };
    if (is("M.K.") || is("M!K!") || is("FLT4") || is("4CHN")) return 4;
    if (is("6CHN")) return 6;
    if (is("8CHN") || is("FLT8") || is("OCTA") || is("CD81")) return 8;
    if (is_digit(sig[0]) && std::memcmp(sig + 1, "CHN", 3) == 0 && sig[0] != '0') return sig[0] - '0';
    if (is_digit(sig[0]) && is_digit(sig[1]) && sig[2] == 'C' && (sig[3] == 'H' || sig[3] == 'N')) {
        const int n = (sig[0] - '0') * 10 + (sig[1] - '0');
        return n >= 10 && n <= 32 ? n : 0;
    }
    return 0;
}

struct Checked {
    uint16_t code;  // 0, or a module result
    uint8_t format;
};

void set_title(uint8_t* header, const uint8_t* text, size_t length) {
    for (size_t i = 0; i < length && i < 31 && text[i]; ++i) header[module_header_field::title + i] = text[i];
}

void channels_in_order(uint8_t* header, int count) {
    for (int i = 0; i < 32; ++i) header[module_header_field::channel_table + i] = i < count ? uint8_t(i) : 0xFF;
}

}  // namespace

uint16_t check_module(const uint8_t* m, uint32_t size, uint8_t* header) {
    namespace f = module_header_field;
    if (size >= 1084) {
        const int channels = mod_channels(m + 1080);
        if (channels) {
            const int orders = m[950];
            if (orders < 1 || orders > 128) return 1;
            int patterns = 0;
            for (int i = 0; i < 128; ++i)
                if (m[952 + i] + 1 > patterns) patterns = m[952 + i] + 1;
            uint64_t need = 1084 + uint64_t(patterns) * 64 * uint64_t(channels) * 4;
            for (int s = 0; s < 31; ++s) need += uint64_t(get16_big(m + 20 + 30 * s + 22)) * 2;
            if (need > size) return 1;
            set_title(header, m, 20);
            header[f::format] = 1;
            put16(header + f::channel_count, uint16_t(channels));
            put16(header + f::order_count, uint16_t(orders));
            put16(header + f::pattern_count, uint16_t(patterns));
            put16(header + f::sample_count, 31);
            channels_in_order(header, channels);
            return 0;
        }
    }
    if (size >= 48 && std::memcmp(m + 44, "SCRM", 4) == 0) {
        if (size < 96) return 1;
        const uint16_t orders = get16(m + 32), samples = get16(m + 34), patterns = get16(m + 36);
        if (uint64_t(96) + orders + 2ull * samples + 2ull * patterns > size) return 1;
        set_title(header, m, 28);
        header[f::format] = 2;
        int used = 0;
        for (int i = 0; i < 32; ++i) {
            const uint8_t setting = m[64 + i];  // bit 7: channel off; FFh: not there
            header[f::channel_table + i] = setting < 0x80 ? uint8_t(i) : 0xFF;
            used += setting < 0x80;
        }
        put16(header + f::channel_count, uint16_t(used));
        put16(header + f::order_count, orders);
        put16(header + f::pattern_count, patterns);
        put16(header + f::sample_count, samples);
        return 0;
    }
    if (size >= 17 && std::memcmp(m, "Extended Module: ", 17) == 0) {
        if (size < 80) return 1;
        const uint32_t header_size = get32(m + 60);
        const uint16_t channels = get16(m + 68);
        if (header_size < 20 || uint64_t(60) + header_size > size || channels < 1 || channels > 32) return 1;
        set_title(header, m + 17, 20);
        header[f::format] = 3;
        put16(header + f::channel_count, channels);
        put16(header + f::order_count, get16(m + 64));
        put16(header + f::pattern_count, get16(m + 70));
        put16(header + f::sample_count, get16(m + 72));
        channels_in_order(header, channels);
        return 0;
    }
    if (size >= 4 && std::memcmp(m, "IMPM", 4) == 0) {
        if (size < 192) return 1;
        const uint16_t orders = get16(m + 32), instruments = get16(m + 34), samples = get16(m + 36),
                       patterns = get16(m + 38);
        if (uint64_t(192) + orders + 4ull * (instruments + samples + patterns) > size) return 1;
        set_title(header, m + 4, 26);
        header[f::format] = 4;
        int used = 0;
        for (int i = 0; i < 32; ++i) {
            const uint8_t pan = m[64 + i];  // bit 7: channel off
            header[f::channel_table + i] = pan < 0x80 ? uint8_t(i) : 0xFF;
            used += pan < 0x80;
        }
        put16(header + f::channel_count, uint16_t(used));
        put16(header + f::order_count, orders);
        put16(header + f::pattern_count, patterns);
        put16(header + f::sample_count, instruments ? instruments : samples);
        return 0;
    }
    return 3;
}

namespace {

bool is_sound_blaster(uint8_t type) { return type >= card_sb10 && type <= card_sb16; }

// What the set-up menus offer; a value the kit detects must be one of them.
constexpr uint16_t menu_ports[] = {0x210, 0x220, 0x230, 0x240, 0x250, 0x260};
constexpr uint8_t menu_irqs[] = {2, 3, 5, 7, 11, 12};
constexpr uint8_t menu_dmas[] = {1, 2, 3, 5};

template <typename T, size_t N>
bool offered(const T (&menu)[N], unsigned value) {
    for (T v : menu)
        if (v == value) return true;
    return false;
}

// Whether the card in the machine answers a driver for `driver_card`: the
// Gravis only its own, a Sound Blaster the drivers of its own and of older
// models.
bool answers(uint8_t driver_card, const SoundCard& card) {
    if (driver_card == card_gus) return card.type == card_gus;
    return is_sound_blaster(driver_card) && is_sound_blaster(card.type) && card.type >= driver_card;
}

// Finds the card as a driver would: the given settings are checked against
// it, the ones asked to be detected are taken from it. The rules go in this
// order, each with its driver result.
uint16_t find_card(uint8_t driver_card, const SoundCard& card, uint16_t& base, uint8_t& irq, uint8_t& dma) {
    if (driver_card == card_pas) {
        // The Pro Audio Spectrum driver asks MVSOUND.SYS for the card's
        // settings, whatever was given.
        if (card.type != card_pas || !card.resident_driver) return 12;
        base = card.base;
        irq = card.irq;
        dma = card.dma;
        return 0;
    }
    if (dma != 0xFF && dma >= 4 && driver_card != card_sb16 && driver_card != card_gus) return 4;
    const bool found = answers(driver_card, card);
    if (base == 0xFFFF) {
        if (!found || !offered(menu_ports, card.base)) return 1;
        base = card.base;
    } else if (!found || base != card.base) {
        return 6;
    }
    const bool card_dma = dma == card.dma || (card.high_dma && dma == card.high_dma);
    if ((irq != 0xFF && irq != card.irq) || (dma != 0xFF && !card_dma)) return 6;
    if (irq == 0xFF) {
        if (!offered(menu_irqs, card.irq)) return 2;
        irq = card.irq;
    }
    if (dma == 0xFF) {
        if (!offered(menu_dmas, card.dma)) return 3;
        dma = card.dma;
    }
    return 0;
}

}  // namespace

void soundkit_init_process() { kit = Kit{}; }

uint16_t snd_load_driver(const char* file, uint32_t offset, uint16_t /*mix_rate_khz*/, uint16_t /*dma_buffer_bytes*/,
                         uint16_t& base, uint8_t& irq, uint8_t& dma) {
    service();
    snd_release_driver();
    uint16_t handle = 0;
    if (!file || dos_open(file, open_read, handle) != 0) return 11;
    uint8_t image[64] = {};
    uint16_t got = 0;
    uint32_t position = 0;
    const bool read_ok = dos_seek(handle, 0, int32_t(offset), position) == 0 &&
                         dos_read(handle, image, sizeof image, got) == 0;
    dos_close(handle);
    if (!read_ok) return 11;
    if (got < sound_driver_id_length + 1 || std::memcmp(image, sound_driver_id, sound_driver_id_length) != 0)
        return 10;
    const uint8_t driver_card = image[sound_driver_id_length];
    if (driver_card < card_gus || driver_card > card_pas) return 10;
    const uint16_t code = find_card(driver_card, shared_state->sound_card, base, irq, dma);
    if (code == 0) kit.driver = true;
    return code;
}

void snd_release_driver() {
    service();
    if (!kit.driver) return;
    stop_music();
    kit.mixer = false;
    kit.driver = false;
}

bool snd_ems_present() {
    service();
    return false;
}

uint16_t snd_load_module(uint16_t dos_handle, uint32_t offset, uint16_t& ems_flag, uint8_t* module_header) {
    service();
    stop_music();
    kit.module = false;
    ems_flag = 0;  // there is no expanded memory: the samples stay in conventional memory
    std::memset(module_header, 0, module_header_size);
    shared_state->music.size = 0;
    uint32_t position = 0;
    if (dos_seek(dos_handle, 0, int32_t(offset), position) != 0) return 1;
    uint32_t size = 0;
    for (;;) {
        const uint32_t room = uint32_t(music_capacity) - size;
        if (room == 0) {
            uint8_t more;
            uint16_t got = 0;
            if (dos_read(dos_handle, &more, 1, got) != 0) return 1;
            if (got) return 4;  // larger than the kit can hold
            break;
        }
        uint16_t got = 0;
        const uint16_t want = uint16_t(room < 32768 ? room : 32768);
        if (dos_read(dos_handle, shared_state->music.data + size, want, got) != 0) return 1;
        if (got == 0) break;
        size += got;
    }
    const uint16_t code = check_module(shared_state->music.data, size, module_header);
    if (code != 0) {
        std::memset(module_header, 0, module_header_size);
        return code;
    }
    shared_state->music.size = size;
    kit.module = true;
    return 0;
}

void snd_open_mixer(uint8_t channels, uint8_t) {
    service();
    if (!kit.driver) return;
    kit.mixer = true;
    kit.channels = channels;
}

void snd_play_module() {
    service();
    stop_music();
    // Nothing is heard without a card, a module and channels to mix it on.
    if (!kit.driver || !kit.module || !kit.mixer || kit.channels == 0) return;
    kit.playing = true;
    shared_state->music.serial.fetch_add(1, std::memory_order_release);
    shared_state->music.playing.store(1, std::memory_order_release);
    push_music_event(audio_music_start);
}

void snd_stop_module() {
    service();
    stop_music();
}

void snd_close_mixer() {
    service();
    stop_music();
    kit.mixer = false;
}

void snd_release_module() {
    service();
    stop_music();
    kit.module = false;
}

bool snd_music_playing() { return kit.playing; }

}  // namespace pc
