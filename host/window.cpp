// The machine's monitor, keyboard and speaker in an SDL2 window.
//
// The window thread only reads the shared state to draw it (a torn read
// shows a half-updated frame, as a real monitor would) and pushes scan
// codes into the keyboard controller's queue; the sound plays from the
// audio callback (host/speaker). It draws a frame only when the picture can
// have changed, so a still screen costs next to nothing.
#include "host/window.h"

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/capture.h"
#include "host/keyboard.h"
#include "host/picture_geometry.h"
#include "host/screen_change.h"
#include "host/speaker.h"
#include "machine/render.h"
#include "machine/timebase.h"

namespace pc::host {

namespace {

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

// The picture's way into the window: the frame, each pixel repeated by the
// whole factors of the scaling (nearest neighbour), in a streaming texture,
// which is stretched the rest of the way to its rectangle with linear
// filtering. Repeating the pixels here costs less than a render-target pass
// on software renderers.
struct Screen {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int texture_w, texture_h;
    bool whole;  // whole-number scaling with black borders
    bool fullscreen;
    bool by_hand;       // fullscreen made without a window manager
    SDL_Rect windowed;  // where the window was before fullscreen
};

void draw(Screen& s, const Frame& f) {
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(s.renderer, &out_w, &out_h);
    const Scaling scaling = s.whole ? whole_scaling(f.width, f.height, out_w, out_h)
                                    : sharp_scaling(f.width, f.height, out_w, out_h);
    // Exact blocks are the renderer's own nearest-neighbour stretch of the
    // frame; anything else is stretched linearly from the repeated pixels.
    const bool exact = f.width * scaling.factor_x == scaling.dest.w && f.height * scaling.factor_y == scaling.dest.h;
    const int fx = exact ? 1 : scaling.factor_x, fy = exact ? 1 : scaling.factor_y;
    const int w = f.width * fx, h = f.height * fy;
    if (!s.texture || s.texture_w != w || s.texture_h != h) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        s.texture_w = s.texture ? w : 0;
        s.texture_h = s.texture ? h : 0;
        if (!s.texture) return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) != 0) return;
    repeat_pixels(f.rgb.data(), f.width, f.height, fx, fy, static_cast<uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(s.texture);
    SDL_SetTextureScaleMode(s.texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    const SDL_Rect dest{scaling.dest.x, scaling.dest.y, scaling.dest.w, scaling.dest.h};
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &dest);
    SDL_RenderPresent(s.renderer);
}

// Whether a window manager frames the window. Without one nobody carries
// out a fullscreen request (SDL would draw as if it had been), so the
// window is made borderless and as large as the screen by hand.
bool framed(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return true;  // not known here
    return top || left || bottom || right;
}

// Into fullscreen on the desktop's own mode and back to the window as it
// was, whose size and place are put back by hand for the same reason.
void set_fullscreen(Screen& s, bool on) {
    if (on == s.fullscreen) return;
    if (on) {
        SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
        SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
        s.by_hand = !framed(s.window);
        SDL_Rect screen;
        if (!s.by_hand || SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.window), &screen) != 0) {
            s.by_hand = false;
            SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowBordered(s.window, SDL_FALSE);
            SDL_SetWindowPosition(s.window, screen.x, screen.y);
            SDL_SetWindowSize(s.window, screen.w, screen.h);
        }
    } else {
        if (s.by_hand)
            SDL_SetWindowBordered(s.window, SDL_TRUE);
        else
            SDL_SetWindowFullscreen(s.window, 0);
        s.by_hand = false;
        SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
    }
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    s.fullscreen = on;
}

void capture(const SharedState& state, Frame& frame) {
    render_screen(state, machine_time(state), frame);
    std::string why;
    const std::string path = save_capture(frame, running_program(state), why);
    if (!path.empty())
        std::fprintf(stderr, "pcrun: screen saved as %s\n", path.c_str());
    else
        std::fprintf(stderr, "pcrun: no screenshot saved: %s\n", why.c_str());
}

// The window's own keys, which no program sees: Alt+Enter fullscreen,
// Alt+F11 whole-number scaling, Alt+F12 a screenshot. True when taken.
bool host_key(const SDL_KeyboardEvent& e, Screen& screen, Keyboard& keyboard, const SharedState& state,
              Frame& frame) {
    if (!(e.keysym.mod & KMOD_ALT)) return false;
    const SDL_Scancode sc = e.keysym.scancode;
    if (sc != SDL_SCANCODE_RETURN && sc != SDL_SCANCODE_KP_ENTER && sc != SDL_SCANCODE_F11 &&
        sc != SDL_SCANCODE_F12)
        return false;
    if (e.repeat) return true;
    key_flush(keyboard);
    key_swallow(keyboard, sc);
    if (sc == SDL_SCANCODE_F12)
        capture(state, frame);
    else if (sc == SDL_SCANCODE_F11)
        screen.whole = !screen.whole;
    else
        set_fullscreen(screen, !screen.fullscreen);
    return true;
}

bool needs_redraw(const SDL_Event& e) {
    if (e.type == SDL_RENDER_TARGETS_RESET) return true;
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_MAXIMIZED: case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pcrun: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    Screen screen{};
    screen.whole = options.whole_scaling;
    screen.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                     720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    screen.renderer = screen.window ? SDL_CreateRenderer(screen.window, -1, 0) : nullptr;
    if (!screen.renderer) {
        std::fprintf(stderr, "pcrun: cannot open a window: %s\n", SDL_GetError());
        if (screen.window) SDL_DestroyWindow(screen.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Made as a window first, so that Alt+Enter has a window to go back to
    // and the window manager (if any) has framed it.
    set_fullscreen(screen, options.fullscreen);

    Speaker speaker{};
    if (options.sound) open_speaker(speaker, state);

    Keyboard keyboard = keyboard_for(state);
    Frame frame;
    std::unique_ptr<ScreenInputs> inputs(new ScreenInputs{});
    bool redraw = true;
    bool closed = false;
    uint64_t next_frame = host_ns();

    SDL_StartTextInput();
    while (!closed && !program_done()) {
        const uint64_t now = host_ns();
        const int wait_ms = next_frame > now ? int((next_frame - now + 999'999) / 1'000'000) : 0;
        SDL_Event e;
        for (int got = SDL_WaitEventTimeout(&e, wait_ms); got; got = SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
                closed = true;
            redraw = redraw || needs_redraw(e);
            if (e.type == SDL_KEYDOWN && host_key(e.key, screen, keyboard, state, frame))
                redraw = true;
            else
                key_event(keyboard, e);
        }
        key_flush(keyboard);
        if (closed) break;
        follow_music(speaker, state);

        if (host_ns() < next_frame) continue;
        next_frame += frame_ns_400;
        if (next_frame < host_ns()) next_frame = host_ns() + frame_ns_400;  // fell behind: don't catch up

        const uint64_t t = machine_time(state);
        if (!screen_changed(state, t, *inputs) && !redraw) continue;
        render_screen(state, t, frame);
        draw(screen, frame);
        redraw = false;
    }
    SDL_StopTextInput();

    close_speaker(speaker);
    if (screen.texture) SDL_DestroyTexture(screen.texture);
    SDL_DestroyRenderer(screen.renderer);
    SDL_DestroyWindow(screen.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return closed;
}

}  // namespace pc::host
