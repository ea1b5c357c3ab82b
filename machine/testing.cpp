// The in-process headless machine of the unit tests.
#include "machine/testing.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/hooks.h"
#include "machine/internal.h"
#include "machine/loader.h"
#include "machine/render.h"
#include "machine/session.h"

namespace pc::testing {

// What one machine owns until its destructor: the mapped state, its descriptor, the folder to go
// back to (empty when there is none) and the text that captured_output points at.
struct Machine::Impl {
    SharedState* state = nullptr;
    int fd = -1;
    std::string old_dir;
    std::string output;
};

// Builds the machine, then points the process-wide globals at it, so only one Machine may live at
// a time. A bad display or mode list aborts the test process.
Machine::Machine(const Options& options) : impl_(new Impl) {
    RunConfig config;
    config.headless = true;
    config.virtual_time = options.virtual_time;
    config.clock_seconds = options.clock_h * 3600 + options.clock_m * 60 + options.clock_s;
    config.keys = options.keys;
    config.timeout_ns = uint64_t(options.timeout_seconds * 1e9);
    std::string why;
    if (!parse_display(options.display, config.display, why) || !parse_vbe_modes(options.vbe_modes, config.display, why)) {
        std::fprintf(stderr, "test machine: %s\n", why.c_str());
        std::abort();
    }
    config.display.vbe_granularity_kb = uint8_t(options.vbe_granularity_kb);
    config.display.vbe_pitch = uint16_t(options.vbe_pitch);
    config.display.vbe_no_winfunc = options.vbe_no_winfunc;
    const char* system = std::getenv("PCMACHINE_SYSTEM_DIR");
    config.system_dir = system ? system : BUILD_DIR;
    // Clears what an earlier machine in this process left; it must precede the setting of
    // test_mode below.
    P = ProcessState{};
    impl_->state = create_machine(config, impl_->fd);
    if (!impl_->state) {
        std::perror("test machine");
        std::abort();
    }
    char fdtext[16];
    std::snprintf(fdtext, sizeof fdtext, "%d", impl_->fd);
    setenv(machine_fd_variable, fdtext, 1);
    if (!options.directory.empty()) {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) impl_->old_dir = buf;
        if (chdir(options.directory.c_str()) != 0) std::perror(options.directory.c_str());
    }
    P.test_mode = true;
    captured_output = &impl_->output;
    dos_init_process("");
    // A start_mode of 3 sets no mode here, and a monochrome adapter ignores the option.
    if (options.start_mode != 3 && !adapter().monochrome) video_set_mode(options.start_mode);
}

Machine::~Machine() {
    // The hooks are globals that outlive this object, so they are cleared before the output string
    // and the state go away.
    captured_output = nullptr;
    loader_hook = nullptr;
    port_write_watch = nullptr;
    port_read_answer = nullptr;
    interrupt_answer = nullptr;
    unsetenv(machine_fd_variable);
    if (!impl_->old_dir.empty() && chdir(impl_->old_dir.c_str()) != 0) std::perror("chdir");
    munmap(impl_->state, sizeof(SharedState));
    close(impl_->fd);
    S = nullptr;
    delete impl_;
}

// A plain return also passes through terminate_process, so it ends like an explicit exit; the code
// arrives in ProgramExit. Other exceptions pass on to the test.
int Machine::run(const std::function<int()>& program, const std::string& tail) {
    S = impl_->state;
    // The slot keeps at most 127 characters of the tail plus the terminating zero.
    std::snprintf(S->process[S->depth].tail, sizeof S->process[0].tail, "%s", tail.c_str());
    dos_init_process(tail.c_str());
    try {
        int code = program();
        terminate_process(code);
    } catch (const ProgramExit& e) {
        return e.code;
    }
    return 0;
}

void Machine::set_loader(Loader loader) { loader_hook = std::move(loader); }

void Machine::set_keys(const std::string& script) {
    KeyScript& k = impl_->state->script;
    // A longer script is cut at 262144 bytes; `length` marks the end, as no zero is added.
    size_t n = std::min(script.size(), script_capacity);
    std::memcpy(k.text, script.data(), n);
    k.length = uint32_t(n);
    k.position = 0;
    // Without this reset, a {wait} from the old script would still hold back the new one. Keys
    // already in scan_queue stay there.
    k.wait_until_ns = 0;
    k.active = n > 0;
}

SharedState& Machine::state() { return *impl_->state; }

uint8_t Machine::char_at(int column, int row) const {
    // Column 5 of row 2 is cell 84, so its character is at byte 168 and its attribute at 169.
    // Nothing checks the range; the caller must stay on the screen.
    return impl_->state->colour_text[((row - 1) * 80 + column - 1) * 2];
}

uint8_t Machine::attr_at(int column, int row) const {
    return impl_->state->colour_text[((row - 1) * 80 + column - 1) * 2 + 1];
}

std::string Machine::row_text(int row, int columns) const {
    std::string s;
    // Cells are counted on past column 80, so a larger `columns` continues into the next row.
    for (int c = 1; c <= columns; ++c) s += char(char_at(c, row));
    return s;
}

std::vector<uint8_t> Machine::text_dump() const { return pc::text_dump(*impl_->state); }

Machine::Image Machine::screen() const {
    Frame f;
    render_screen(*impl_->state, now_ns(), f);
    return Image{f.width, f.height, std::move(f.rgb)};
}

bool Machine::write_png(const std::string& path) const {
    Frame f;
    render_screen(*impl_->state, now_ns(), f);
    return pc::write_png(path, f);
}

// The pc:: prefix is needed: without it the method would call itself.
uint64_t Machine::now_ns() const { return pc::now_ns(); }

// Returns a copy of the text gathered since construction; `run` does not clear it between
// programs.
std::string Machine::console_output() const { return impl_->output; }

}  // namespace pc::testing
