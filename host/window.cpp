// The machine's monitor, keyboard and speaker in an SDL2 window.
//
// The window thread only reads the shared state to draw it (a torn read
// shows a half-updated frame, as a real monitor would) and pushes scan codes
// into the keyboard controller's queue; the sound plays from the audio
// callback (host/speaker).
#include "host/window.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host/speaker.h"
#include "machine/render.h"
#include "machine/timebase.h"

namespace pc::host {

namespace {


// ------------------------------------------------------------ keys
// Set-1 make codes by host key; `extended` keys are sent with an E0h prefix.
struct KeyCode {
    uint8_t make;
    bool extended;
};

KeyCode key_code(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                            0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                            0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        return {letters[sc - SDL_SCANCODE_A], false};
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return {uint8_t(0x02 + (sc - SDL_SCANCODE_1)), false};
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return {uint8_t(0x3B + (sc - SDL_SCANCODE_F1)), false};
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return {0x01, false};
    case SDL_SCANCODE_MINUS: return {0x0C, false};
    case SDL_SCANCODE_EQUALS: return {0x0D, false};
    case SDL_SCANCODE_BACKSPACE: return {0x0E, false};
    case SDL_SCANCODE_TAB: return {0x0F, false};
    case SDL_SCANCODE_LEFTBRACKET: return {0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET: return {0x1B, false};
    case SDL_SCANCODE_RETURN: return {0x1C, false};
    case SDL_SCANCODE_LCTRL: return {0x1D, false};
    case SDL_SCANCODE_SEMICOLON: return {0x27, false};
    case SDL_SCANCODE_APOSTROPHE: return {0x28, false};
    case SDL_SCANCODE_GRAVE: return {0x29, false};
    case SDL_SCANCODE_LSHIFT: return {0x2A, false};
    case SDL_SCANCODE_BACKSLASH: return {0x2B, false};
    case SDL_SCANCODE_NONUSHASH: return {0x2B, false};
    case SDL_SCANCODE_COMMA: return {0x33, false};
    case SDL_SCANCODE_PERIOD: return {0x34, false};
    case SDL_SCANCODE_SLASH: return {0x35, false};
    case SDL_SCANCODE_RSHIFT: return {0x36, false};
    case SDL_SCANCODE_KP_MULTIPLY: return {0x37, false};
    case SDL_SCANCODE_LALT: return {0x38, false};
    case SDL_SCANCODE_SPACE: return {0x39, false};
    case SDL_SCANCODE_CAPSLOCK: return {0x3A, false};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {0x45, false};
    case SDL_SCANCODE_SCROLLLOCK: return {0x46, false};
    case SDL_SCANCODE_KP_7: return {0x47, false};
    case SDL_SCANCODE_KP_8: return {0x48, false};
    case SDL_SCANCODE_KP_9: return {0x49, false};
    case SDL_SCANCODE_KP_MINUS: return {0x4A, false};
    case SDL_SCANCODE_KP_4: return {0x4B, false};
    case SDL_SCANCODE_KP_5: return {0x4C, false};
    case SDL_SCANCODE_KP_6: return {0x4D, false};
    case SDL_SCANCODE_KP_PLUS: return {0x4E, false};
    case SDL_SCANCODE_KP_1: return {0x4F, false};
    case SDL_SCANCODE_KP_2: return {0x50, false};
    case SDL_SCANCODE_KP_3: return {0x51, false};
    case SDL_SCANCODE_KP_0: return {0x52, false};
    case SDL_SCANCODE_KP_PERIOD: return {0x53, false};
    case SDL_SCANCODE_NONUSBACKSLASH: return {0x56, false};
    case SDL_SCANCODE_F11: return {0x57, false};
    case SDL_SCANCODE_F12: return {0x58, false};
    case SDL_SCANCODE_KP_ENTER: return {0x1C, true};
    case SDL_SCANCODE_RCTRL: return {0x1D, true};
    case SDL_SCANCODE_KP_DIVIDE: return {0x35, true};
    case SDL_SCANCODE_RALT: return {0x38, true};
    case SDL_SCANCODE_HOME: return {0x47, true};
    case SDL_SCANCODE_UP: return {0x48, true};
    case SDL_SCANCODE_PAGEUP: return {0x49, true};
    case SDL_SCANCODE_LEFT: return {0x4B, true};
    case SDL_SCANCODE_RIGHT: return {0x4D, true};
    case SDL_SCANCODE_END: return {0x4F, true};
    case SDL_SCANCODE_DOWN: return {0x50, true};
    case SDL_SCANCODE_PAGEDOWN: return {0x51, true};
    case SDL_SCANCODE_INSERT: return {0x52, true};
    case SDL_SCANCODE_DELETE: return {0x53, true};
    case SDL_SCANCODE_LGUI: return {0x5B, true};
    case SDL_SCANCODE_RGUI: return {0x5C, true};
    case SDL_SCANCODE_APPLICATION: return {0x5D, true};
    default: return {0, false};
    }
}

bool is_modifier(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT:
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: case SDL_SCANCODE_LGUI: case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_CAPSLOCK: case SDL_SCANCODE_NUMLOCKCLEAR: case SDL_SCANCODE_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

// Code page 437's upper half, by Unicode code point.
const uint16_t cp437_upper[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code page 437 byte of a typed text's one character, when it is one
// of the code page's upper half (å ä ö, é ü ...); 0 for anything else,
// which the BIOS takes from its own US table by scan code.
uint8_t cp437_of_text(const char* utf8) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    uint32_t cp;
    if (p[0] >= 0xC0 && p[0] < 0xE0 && (p[1] & 0xC0) == 0x80 && p[2] == 0) {
        cp = (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    } else if (p[0] >= 0xE0 && p[0] < 0xF0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && p[3] == 0) {
        cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    } else {
        return 0;
    }
    for (int i = 0; i < 128; ++i)
        if (cp437_upper[i] == cp) return uint8_t(0x80 + i);
    return 0;
}

struct Keyboard {
    explicit Keyboard(SharedState& s) : state(s) {}
    SharedState& state;
    // A key's make code waits here for the text it typed, which SDL reports
    // right after the key itself.
    bool make_waiting = false;
    KeyCode waiting{};
    std::vector<SDL_Scancode> swallowed;  // keys whose release the program must not see

    void send(uint8_t scan, uint8_t character = 0) {
        // A full queue drops the code, as a keyboard controller would.
        state.scan_queue.push(ScanEntry{scan, character});
    }
    void send_key(KeyCode k, bool release, uint8_t character = 0) {
        if (k.extended) send(0xE0);
        send(release ? uint8_t(k.make | 0x80) : k.make, release ? 0 : character);
    }
    void flush(uint8_t character = 0) {
        if (make_waiting) send_key(waiting, false, character);
        make_waiting = false;
    }
    void text(const char* utf8) {
        const uint8_t character = cp437_of_text(utf8);
        if (make_waiting) {
            flush(character);
        } else if (character) {
            // Text from a key the host could not name (an input method, a
            // remapped key): type it on the key a Swedish keyboard has it on.
            const uint8_t lower = character == 0x8F ? 0x86 : character == 0x8E ? 0x84 : character == 0x99 ? 0x94 : character;
            const uint8_t scan = lower == 0x86 ? 0x1A : lower == 0x84 ? 0x28 : lower == 0x94 ? 0x27 : 0x29;
            send(scan, character);
            send(uint8_t(scan | 0x80));
        }
    }
    void swallow(SDL_Scancode sc) { swallowed.push_back(sc); }
    bool take_swallowed(SDL_Scancode sc) {
        for (size_t i = 0; i < swallowed.size(); ++i)
            if (swallowed[i] == sc) {
                swallowed.erase(swallowed.begin() + long(i));
                return true;
            }
        return false;
    }
    void down(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (sc == SDL_SCANCODE_PAUSE) {
            if (e.repeat) return;
            swallow(sc);
            // Pause/Break sends its make and break at once: with Ctrl held
            // it is the Break key, E0 46 E0 C6; without, the Pause sequence.
            static const uint8_t brk[] = {0xE0, 0x46, 0xE0, 0xC6};
            static const uint8_t pause[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
            if (e.keysym.mod & KMOD_CTRL)
                for (uint8_t b : brk) send(b);
            else
                for (uint8_t b : pause) send(b);
            return;
        }
        if (sc == SDL_SCANCODE_PRINTSCREEN) {
            if (!e.repeat) swallow(sc);
            static const uint8_t print[] = {0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA};
            for (uint8_t b : print) send(b);
            return;
        }
        const KeyCode k = key_code(sc);
        if (!k.make) return;
        if (is_modifier(sc) || k.extended) {
            send_key(k, false);
            return;
        }
        make_waiting = true;
        waiting = k;
    }
    void up(const SDL_KeyboardEvent& e) {
        const SDL_Scancode sc = e.keysym.scancode;
        if (take_swallowed(sc)) return;
        const KeyCode k = key_code(sc);
        if (k.make) send_key(k, true);
    }
};

// ------------------------------------------------------------ window
uint64_t machine_time(const SharedState& s) {
    if (s.virtual_time) return s.virtual_now_ns;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec - s.real_base_ns);
}

uint64_t host_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1'000'000'000 + uint64_t(ts.tv_nsec);
}

void save_snapshot(const Frame& frame) {
    char name[32];
    for (int n = 1; n <= 999; ++n) {
        std::snprintf(name, sizeof name, "snapshot-%03d.png", n);
        if (access(name, F_OK) == 0) continue;
        if (write_png(name, frame))
            std::fprintf(stderr, "pcrun: screen saved as %s\n", name);
        else
            std::fprintf(stderr, "pcrun: could not write %s\n", name);
        return;
    }
    std::fprintf(stderr, "pcrun: snapshot-001.png to snapshot-999.png all exist; no snapshot saved\n");
}

// What the picture is made from, kept from the last frame drawn: when none
// of it changed (and the blink phase did not move on) the picture is the
// same and need not be made again, which keeps an idle screen cheap.
struct ScreenInputs {
    uint8_t bda[8];
    uint8_t registers[sizeof(Vga)];
    uint8_t dac[sizeof(Dac::rgb) + 1];
    uint8_t text[text_size];
    uint8_t font[256 * 32];
    uint8_t vram[vram_size];
    uint64_t blink_phase;
};

bool screen_changed(const SharedState& s, uint64_t time_ns, ScreenInputs& last) {
    bool changed = false;
    auto keep = [&changed](uint8_t* kept, const void* now, size_t n) {
        if (std::memcmp(kept, now, n) != 0) {
            std::memcpy(kept, now, n);
            changed = true;
        }
    };
    const uint8_t mode = s.bda[0x49] & 0x7F;
    const uint8_t bda[8] = {s.bda[0x49], s.bda[0x4A], s.bda[0x4B], s.bda[0x84], s.bda[0x85], s.bda[0x86], 0, 0};
    keep(last.bda, bda, sizeof bda);
    keep(last.registers, &s.vga, sizeof s.vga);
    keep(last.dac, s.dac.rgb, sizeof s.dac.rgb);
    keep(last.dac + sizeof s.dac.rgb, &s.dac.pel_mask, 1);
    if (mode <= 3 || mode == 7) {
        keep(last.text, mode == 7 ? s.mono_text : s.colour_text, text_size);
        keep(last.font, s.font, sizeof last.font);
        // Cursor and attribute blink change every 8 frames.
        const uint64_t phase = uint64_t((unsigned __int128)time_ns * 25'175'000 / (800ull * 449 * 1'000'000'000)) / 8;
        if (phase != last.blink_phase) last.blink_phase = phase, changed = true;
    } else {
        keep(last.vram, s.vram, vram_size);
    }
    return changed;
}

// The largest 4:3 rectangle in the middle of the window: a VGA monitor
// shows every mode on the same 4:3 screen.
SDL_Rect picture_rect(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    int pw = w, ph = w * 3 / 4;
    if (ph > h) ph = h, pw = h * 4 / 3;
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

}  // namespace

bool display_available(std::string& why_not) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) {
        why_not = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why_not = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool run_window(SharedState& state, const WindowOptions& options, const std::function<bool()>& program_done) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // pcrun handles its own signals
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pcrun: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    bool fullscreen = options.fullscreen;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          960, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                              (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "pcrun: cannot open a window: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);

    Speaker speaker{};
    if (options.sound) open_speaker(speaker, state);

    Keyboard keyboard{state};
    Frame frame;
    std::unique_ptr<ScreenInputs> inputs(new ScreenInputs{});
    SDL_Texture* texture = nullptr;
    int texture_w = 0, texture_h = 0;
    bool redraw = true;
    bool closed = false;
    uint64_t next_frame = host_ns();

    SDL_StartTextInput();
    while (!closed && !program_done()) {
        const uint64_t now = host_ns();
        const int wait_ms = next_frame > now ? int((next_frame - now + 999'999) / 1'000'000) : 0;
        SDL_Event e;
        int got = SDL_WaitEventTimeout(&e, wait_ms);
        while (got) {
            if (e.type == SDL_TEXTINPUT) {
                keyboard.text(e.text.text);
            } else {
                keyboard.flush();
                switch (e.type) {
                case SDL_QUIT: closed = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
                    redraw = true;
                    break;
                case SDL_KEYDOWN: {
                    const SDL_Scancode sc = e.key.keysym.scancode;
                    const bool alt = e.key.keysym.mod & KMOD_ALT;
                    if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
                        if (!e.key.repeat) {
                            keyboard.swallow(sc);
                            fullscreen = !fullscreen;
                            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                            SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
                            redraw = true;
                        }
                    } else if (alt && sc == SDL_SCANCODE_F12) {
                        if (!e.key.repeat) {
                            keyboard.swallow(sc);
                            render_screen(state, machine_time(state), frame);
                            save_snapshot(frame);
                        }
                    } else {
                        keyboard.down(e.key);
                    }
                    break;
                }
                case SDL_KEYUP: keyboard.up(e.key); break;
                default: break;
                }
            }
            got = SDL_PollEvent(&e);
        }
        keyboard.flush();
        if (closed) break;
        follow_music(speaker, state);

        if (host_ns() < next_frame) continue;
        next_frame += frame_ns_400;
        if (next_frame < host_ns()) next_frame = host_ns() + frame_ns_400;  // fell behind: don't catch up

        const uint64_t t = machine_time(state);
        if (!screen_changed(state, t, *inputs) && !redraw) continue;
        render_screen(state, t, frame);
        if (!texture || texture_w != frame.width || texture_h != frame.height) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                        frame.width, frame.height);
            texture_w = frame.width;
            texture_h = frame.height;
        }
        if (!texture) continue;
        SDL_UpdateTexture(texture, nullptr, frame.rgb.data(), frame.width * 3);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect dest = picture_rect(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
        redraw = false;
    }
    SDL_StopTextInput();

    close_speaker(speaker);
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return closed;
}

}  // namespace pc::host
